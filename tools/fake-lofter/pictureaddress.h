#pragma once

#include "site.h"

#include <optional>
#include <string>

namespace fakelofter {

// The service's resizing queries, as post pages link pictures with them.
extern const char* const resizeQuery;    // the page's copy: thumbnail=500x0
extern const char* const bigResizeQuery; // the large copy: thumbnail=1680x0
extern const char* const avatarQuery;    // thumbnail=64x64
// The phone app's copies, as the app interface links pictures: thumbnail=1680x0 with the
// watermark, its middle copy thumbnail=500x0, and its small one thumbnail=164x164.
extern const char* const appQuery;
extern const char* const appMiddleQuery;
extern const char* const appSmallQuery;

// A picture's address as a classic post page links it: base + path + "?" + resizeQuery.
std::string PagePictureAddress(const std::string& base, const Blog& blog, const Post& post,
                               std::size_t index);

// The picture hosts, for a path below the base address ("img/..."), as a stand-in serves the
// service's hosts: below its own address. Today's host "BASE/imglfN.lf127.net/" serves the path;
// the retired "BASE/nos.netease.com/imglfN/" answers 403, as the real one does. N is a digit that
// the path gives.
std::string PictureHostAddress(const std::string& base, const std::string& path);
std::string RetiredHostAddress(const std::string& base, const std::string& path);

// A copy of the picture with the blog's mark: another stored file, "BASE/marked/PATH", with
// other bytes, as the app interface's "orign" names it on recent posts.
std::string MarkedCopyAddress(const std::string& base, const std::string& path);

// The address of a picture as a post page of the blog's theme offers it (entities decoded):
// classic the page's copy, bigimg the large copy, mobile the original, legacy the page's copy on
// the retired host. With original set: the address without query where that host serves it,
// for legacy today's picture host. Nullopt for a picture that the page does not offer: a video
// post's pictures after the first on the mobile page.
std::optional<std::string> ThemedPictureAddress(const std::string& base, const Blog& blog,
                                                const Post& post, std::size_t index, bool original);

} // namespace fakelofter
