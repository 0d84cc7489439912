#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QByteArray;

namespace fakelofter {

// What a picture's bytes really are; the address may declare another extension.
enum class PictureFormat { Jpeg, Png, Gif, Bmp };

struct Picture {
    std::string ext = "jpg";             // the extension in the picture's address
    std::optional<PictureFormat> format; // the bytes' format, when it is not the extension's
    std::uint64_t size = 20000;          // bytes of the original; the reduced copy has a quarter
    int status = 200;                    // anything else: the host answers with this status
    bool requireReferer = false;
};

struct Post {
    std::string title; // UTF-8; may be empty
    std::string noticeLinkTitle;
    std::string permalink;
    std::int64_t time = 0; // milliseconds since 1970
    std::vector<Picture> pictures;
};

struct Blog {
    std::string name; // path word: the blog's address is the base address + name + "/"
    std::string title;
    std::string id;              // decimal digits
    std::string cookie;          // "name=value": when set, only requests carrying it see the blog
    bool requireReferer = false; // for every picture of the blog
    std::vector<Post> posts;
};

struct ServeOptions {
    int delayMs = 0;  // before every reply
    int rateKBps = 0; // per connection, 1 KB = 1024 bytes; 0: no limit
    bool gzip = true; // pages compressed for clients that accept gzip
};

struct Site {
    std::vector<Blog> blogs;
    ServeOptions options;
};

// Parses the JSON description (see README.md). On failure error says what is wrong.
std::optional<Site> ParseSite(const QByteArray& json, std::string& error);
std::optional<Site> LoadSite(const std::string& path, std::string& error);

// Picture path below the base address: "img/<blog>/<permalink>/<n>.<ext>", n from 1.
std::string PicturePath(const Blog& blog, const Post& post, std::size_t index);

// Format of an extension: "png", "gif" and "bmp" by name in any case, anything else JPEG.
PictureFormat FormatOfExt(const std::string& ext);

// What the picture's bytes are.
PictureFormat FormatOf(const Picture& picture);

} // namespace fakelofter
