#pragma once

#include "site.h"

#include <string>

namespace fakelofter {

// The pages below are UTF-8 HTML; base is the server's address, ending with "/".

// "<title>归档 - title</title>" with the blog id after it as "blogId=<id>" and a double quote.
std::string ArchivePage(const std::string& base, const Blog& blog);

// A post page in the blog's theme. Classic: the post's pictures inside the content area (from
// `div class="content` past a link ending in `/view"` up to `class="nctitle`), other pictures
// before and after that area. BigImg: each picture of the post also as a "bigimgsrc"
// attribute, no content area. Mobile: the post's pictures only in the JSON of the page's
// script. Legacy: the pictures on the retired picture host, some also as "data-src".
std::string PostPage(const std::string& base, const Blog& blog, std::size_t post);

// The sign-in page, which a cookie-guarded blog shows to a visitor without the cookie.
std::string LoginPage(const std::string& base);

// The sign-in page's answer, once it has set the cookies.
std::string SignedInPage(const std::string& base, const Site& site);

// The signed-in user's page of likes, "我的喜欢", which its remote call fills.
std::string LikesPage(const std::string& base);

// What a client that asks for post pages too often is shown.
std::string RateLimitPage(const std::string& base);

// The body of a redirect: a link to where it leads.
std::string RedirectPage(const std::string& location);

// The page of a refusal or of an address that names nothing.
std::string ErrorPage(int status);

} // namespace fakelofter
