#pragma once

#include "site.h"

#include <string>

namespace fakelofter {

// The service's resizing parameters, which every picture address on a post page carries.
extern const char* const resizeQuery;

// A picture's address as a post page links it: base + path + "?" + resizeQuery.
std::string PagePictureAddress(const std::string& base, const Blog& blog, const Post& post,
                               std::size_t index);

// The pages below are UTF-8 HTML; base is the server's address, ending with "/".

// "<title>归档 - title</title>" with the blog id after it as "blogId=<id>" and a double quote.
std::string ArchivePage(const std::string& base, const Blog& blog);

// The post's pictures inside the content area (from `div class="content` past a link ending
// in `/view"` up to `class="nctitle`), and other pictures before and after that area.
std::string PostPage(const std::string& base, const Blog& blog, std::size_t post);

// What a cookie-guarded blog shows to a visitor without the cookie.
std::string LoginPage(const std::string& base);

// The sign-in page's answer, once it has set the cookies.
std::string SignedInPage(const std::string& base, const Site& site);

// The page of a refusal or of an address that names nothing.
std::string ErrorPage(int status);

} // namespace fakelofter
