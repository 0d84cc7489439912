#pragma once

#include "site.h"

#include <cstdint>
#include <string>
#include <vector>

// Blogs of fake-lofter as the tests describe them.

fakelofter::Picture Pic(std::uint64_t size, std::string ext = "jpg");

// Post `number` is the number-th newest: a listing shows it at index number - 1.
fakelofter::Post MakePost(std::string title, int number,
                          std::vector<fakelofter::Picture> pictures = {fakelofter::Picture{}});

// The blog "blog" (春日手帖, id 100001) of these posts, or of posts titled as given, each with
// that many pictures.
fakelofter::Blog MakeBlog(const std::vector<std::string>& titles, int pictures = 1);
fakelofter::Blog BlogOf(std::vector<fakelofter::Post> posts);
// Posts titled "post 1", "post 2"...
fakelofter::Blog NumberedBlog(int posts);
