#pragma once

#include "site.h"

#include <string>
#include <vector>

namespace fakelofter {

struct GenerateOptions {
    int posts = 10;
    int pictures = 3; // per post
    std::uint64_t seed = 1;
    std::uint64_t minSize = 100 * 1024;
    std::uint64_t maxSize = 3 * 1024 * 1024;
    std::vector<std::string> tags{}; // given to every post
    int privateEvery = 0;            // every Nth post is private; 0: none
};

// Fills blog.posts with options.posts posts, newest first, of options.pictures pictures each;
// picture sizes come from the seed, titles repeat now and then, and every tenth is empty. Every
// post has the options' tags, and every privateEvery-th is private.
void GeneratePosts(Blog& blog, const GenerateOptions& options);

// The defaults of a post given without them: its permalink and its time, by its place in the
// blog (0 is the newest post).
std::string DefaultPermalink(const Blog& blog, std::size_t index);
std::int64_t DefaultTime(std::size_t index);

} // namespace fakelofter
