#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QByteArray;

namespace fakelofter {

// What a picture's bytes really are; the address may declare another extension.
enum class PictureFormat { Jpeg, Png, Gif, Bmp, Webp };

// The markup of a blog's post pages: today's desktop page, the page that gives each picture's
// large copy in a "bigimgsrc" attribute, the mobile page that holds the post as JSON in a
// script, and old pages that link the retired picture host.
enum class Theme { Classic, BigImg, Mobile, Legacy };

// What a post is on the service; only the phone app's JSON (the mobile page's and the app
// interface's) tells them apart.
enum class PostType { Photo, Text, Answer, Video };

// How the phone app's interface fails, to exercise a client's fallback: not at all, with HTTP
// 500, with an HTML page in place of its JSON, or with an error status in the JSON.
enum class ApiFailure { None, Status500, Html, Meta };

// The phone app's calls beside the blog listing: one post, a tag's posts, a collection, a
// blog's likes.
enum class AppCall { Detail, Tag, Collection, Likes };
constexpr std::size_t appCallKinds = static_cast<std::size_t>(AppCall::Likes) + 1;

// How one of those calls fails: not at all, with HTTP 500 and an HTML page, with an HTML page
// and HTTP 200, with a server error in its JSON envelope, with "busy" in the envelope for the
// first calls, or with HTTP 429 for the first calls.
enum class CallFailure { None, Status500, Html, Envelope, Busy, Http429 };

// How the pictures' replies end: whole; whole with filler after the picture's own end, inside
// the size; with a Content-Length of the first half of the picture and that half only; or that
// half sent chunked, without a length. Either half is a reply complete as HTTP goes.
enum class PictureEnding { Whole, Trailing, ShortLength, EarlyEnd };
// The filler a Trailing picture holds after its end.
constexpr std::uint64_t trailingBytes = 1000;

struct Picture {
    std::string ext = "jpg";               // the extension in the picture's address
    std::optional<PictureFormat> format{}; // the bytes' format, when it is not the extension's
    std::uint64_t size = 20000;            // bytes of the original; the reduced copy has a quarter
    int status = 200;                      // anything else: the host answers with this status
    bool requireReferer = false;
};

// A post's paid extra: pictures and a text that only buyers see, through the signed-in app.
struct Extra {
    std::vector<Picture> pictures;
    std::string content; // HTML
    bool bought = false; // by the site's signed-in user
};

struct Post {
    std::string title; // UTF-8; may be empty
    std::string noticeLinkTitle;
    std::string permalink;
    std::int64_t time = 0; // milliseconds since 1970
    PostType type = PostType::Photo;
    std::vector<Picture> pictures;
    std::vector<std::string> tags;      // UTF-8, matched exactly
    bool isPrivate = false;             // seen by its author only: the app's calls withhold it
    std::optional<std::int64_t> hot;    // the heat shown on it; none: the replies give no counts
    std::optional<std::string> caption; // a photo post's text, HTML
    std::optional<std::string> content; // a text post's text, HTML; its pictures follow it
    std::optional<std::vector<std::string>> photoCaptions; // one per picture
    std::optional<Extra> extra;
};

// A blog's collection of posts, in an order of its own.
struct Collection {
    std::int64_t id = 0; // unique across the site
    std::string name;
    std::string description;
    std::string tags; // comma-separated, as the service gives them
    // The posts' permalinks in the collection's order; nullopt: every post of the blog, oldest
    // first.
    std::optional<std::vector<std::string>> permalinks;
    // The permalink of a post of the blog whose first picture is the collection's cover; empty:
    // the collection has none.
    std::string cover{};
};

struct Blog {
    std::string name; // path word: the blog's address is the base address + name + "/"
    std::string title;
    std::string id;              // decimal digits
    std::string cookie;          // "name=value": when set, only requests carrying it see the blog
    bool requireReferer = false; // for every picture of the blog
    bool loginRedirect = false;  // with a cookie: visitors without it are redirected to sign in
    bool rateLimited = false;    // every post page is refused as too frequent
    int archiveParams = 5;       // the archive call's dialect: 5 or 3 parameters
    Theme theme = Theme::Classic;
    std::vector<Post> posts;
    std::vector<Collection> collections;
    std::vector<std::string> likes; // "blog/permalink" of posts of the site, newest like first
    bool likesPublic = true;        // others may list the likes
};

// The user signed in on the web: the login cookie that the sign-in sets, and their likes.
struct Me {
    std::string cookie;             // "name=value"
    std::vector<std::string> likes; // "blog/permalink", newest like first
};

struct ServeOptions {
    int delayMs = 0;  // before every reply
    int rateKBps = 0; // per connection, 1 KB = 1024 bytes; 0: no limit
    bool gzip = true; // pages compressed for clients that accept gzip
    // A post page asked for sooner than this after the last one served to the same client is
    // refused; 0: no limit.
    int postPageIntervalMs = 0;
    std::optional<int> rateLimitRetryAfter; // seconds, sent with a refusal when set
    int rateLimitStatus = 302;              // 302 (to the notice page), 429 or 503
    ApiFailure apiFailure = ApiFailure::None;
    // How the app interface's photo links name pictures, as on the service's recent posts:
    // "raw" on the retired store (below this server's address), and "orign" (with "middle" and
    // "small") naming a marked copy, another file than "raw".
    bool apiRetiredRaw = false;
    bool apiMarkedOrign = false;
    // A tag's listing: posts per call; never past the first tagCap posts of its order (0: no
    // cap), as the service stops a tag near 1,000 posts; with tagIgnoresMonth the month asked
    // for is ignored, as the service may do.
    std::size_t tagPageSize = 10;
    std::size_t tagCap = 1000;
    bool tagIgnoresMonth = false;
    // How each of the app's other calls fails (missing: not at all), and how many first calls
    // of its kind the Busy and Http429 failures refuse.
    std::map<AppCall, CallFailure> callFailures;
    int busyTimes = 2;
    PictureEnding pictureEnding = PictureEnding::Whole;
    // The blog, by name, also served at the server's root ("/view", "/post/…"), as a blog on a
    // domain of its own is; empty: none.
    std::string rootBlog;
};

struct Site {
    std::vector<Blog> blogs;
    ServeOptions options;
    std::optional<Me> me;
    // What the phone app sends as its sign-in; empty: nobody is signed in to the interface.
    std::string interfaceToken;
};

// A post with the blog it belongs to.
struct PostOfBlog {
    const Blog* blog;
    const Post* post;
};

// Parses the JSON description (see README.md). On failure error says what is wrong.
std::optional<Site> ParseSite(const QByteArray& json, std::string& error);
std::optional<Site> LoadSite(const std::string& path, std::string& error);

// A theme by its name in descriptions: "classic", "bigimg", "mobile" or "legacy".
std::optional<Theme> ThemeNamed(const std::string& name);

// A failure of the app interface by its name: "none", "status500", "html" or "meta".
std::optional<ApiFailure> ApiFailureNamed(const std::string& name);
std::optional<PictureEnding> PictureEndingNamed(const std::string& name);

// A call by its name in descriptions: "detail", "tag", "collection" or "likes".
std::optional<AppCall> AppCallNamed(const std::string& name);

// A failure of a call by its name: "none", "status500", "html", "envelope", "busy" or "http429".
std::optional<CallFailure> CallFailureNamed(const std::string& name);

// The blog's posts newest first, as the service lists them; posts of the same time keep their
// order.
std::vector<const Post*> NewestFirst(const Blog& blog);

// The collection's posts in its order; permalinks that name no post of the blog are left out.
std::vector<const Post*> CollectionPosts(const Blog& blog, const Collection& collection);

// The post's number on the service: the part of its permalink after "_" in hexadecimal, as the
// service's permalinks (and DefaultPermalink) are made; for a permalink of another shape, a
// stable number of its own.
std::int64_t PostId(const Post& post);

// The blog's post of that permalink; null when it has none.
const Post* PostNamed(const Blog& blog, const std::string& permalink);

// The site's blog of that name; null when it has none.
const Blog* BlogNamed(const Site& site, const std::string& name);

// The post that a like names, "blog/permalink"; nullopt when the site has none.
std::optional<PostOfBlog> LikedPost(const Site& site, const std::string& like);

// Picture path below the base address: "img/<blog>/<permalink>/<n>.<ext>", n from 1.
std::string PicturePath(const Blog& blog, const Post& post, std::size_t index);
// The paths of the post's pictures, and of its extra's: "img/<blog>/<permalink>/extra/<n>.<ext>",
// apart from the post's own.
std::vector<std::string> PicturePaths(const Blog& blog, const Post& post);
std::vector<std::string> ExtraPicturePaths(const Blog& blog, const Post& post);

// Format of an extension: "png", "gif", "bmp" and "webp" by name in any case, anything else JPEG.
PictureFormat FormatOfExt(const std::string& ext);

// What the picture's bytes are.
PictureFormat FormatOf(const Picture& picture);

} // namespace fakelofter
