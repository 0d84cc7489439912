/*
 * Forms the addresses under which one stored picture can be linked. The path from PicturePath
 * stays the same throughout; a prefix selects the host or the marked copy, and a query selects the
 * size. ThemedPictureAddress combines these by the blog's theme, and its choices have to agree
 * with what the theme's page writes.
 */
#include "pictureaddress.h"

#include "picturebytes.h"

namespace fakelofter {

// These strings carry no leading "?", so whoever joins one to a path adds it.
const char* const resizeQuery = "imageView&thumbnail=500x0&quality=96&stripmeta=0";
const char* const bigResizeQuery = "imageView&thumbnail=1680x0&quality=96&stripmeta=0";
const char* const avatarQuery = "imageView&thumbnail=64x64";
const char* const appQuery = "imageView&thumbnail=1680x0&quality=96&watermark&type=jpg";
const char* const appMiddleQuery = "imageView&thumbnail=500x0&quality=96&watermark&type=jpg";
const char* const appSmallQuery = "imageView&thumbnail=164x164&quality=90&type=jpg";

namespace {

// The service spreads its pictures over several hosts of the same content; which one a picture
// lands on only has to stay the same between pages.
std::string HostNumber(const std::string& path) {
    // The remainder is 0 to 3, so the number is 1 to 4: a seed of 10 gives 10 % 4 = 2 and host 3.
    // It depends on the path alone, so today's host and the retired one get the same number for a
    // picture.
    return std::to_string(1 + SeedOf(path) % 4);
}

} // namespace

std::string PagePictureAddress(const std::string& base, const Blog& blog, const Post& post,
                               std::size_t index) {
    return base + PicturePath(blog, post, index) + "?" + resizeQuery;
}

std::string PictureHostAddress(const std::string& base, const std::string& path) {
    return base + "imglf" + HostNumber(path) + ".lf127.net/" + path;
}

std::string RetiredHostAddress(const std::string& base, const std::string& path) {
    return base + "nos.netease.com/imglf" + HostNumber(path) + "/" + path;
}

std::string MarkedCopyAddress(const std::string& base, const std::string& path) {
    return base + "marked/" + path;
}

std::optional<std::string> ThemedPictureAddress(const std::string& base, const Blog& blog,
                                                const Post& post, std::size_t index,
                                                bool original) {
    const std::string path = PicturePath(blog, post, index);
    switch (blog.theme) {
    case Theme::Classic:
        // Classic leaves the switch for the shared return at the end.
        break;
    case Theme::BigImg:
        return original ? base + path : base + path + "?" + bigResizeQuery;
    case Theme::Mobile:
        // The app's JSON gives a video post one address, the video's.
        if (post.type == PostType::Video && index > 0)
            return std::nullopt;
        // The mobile page links originals already, so the original flag changes nothing here.
        return base + path;
    case Theme::Legacy:
        // The original needs another host as well as no query, because the retired host answers
        // 403.
        return original ? PictureHostAddress(base, path)
                        : RetiredHostAddress(base, path) + "?" + resizeQuery;
    }
    return original ? base + path : PagePictureAddress(base, blog, post, index);
}

} // namespace fakelofter
