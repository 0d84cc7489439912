/*
 * Turns a JSON description into a Site and answers lookups over it. ParseSite hands the document
 * to a Reader, whose methods fill the struct they are given and return false at a problem, leaving
 * its place and reason in the caller's error text; the half-filled Site is then dropped. Fields
 * left out keep the defaults already in the struct. A blog's posts are read before its
 * collections, which refer to them. The functions after the parser find blogs and posts by name,
 * order posts and build picture paths; the pointers they return lead into the Site and last only
 * as long as it does.
 */
#include "site.h"

#include "generate.h"
#include "picturebytes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace fakelofter {

namespace {

// Names that stand in request paths keep to letters, digits, "_" and "-", so that no address
// needs escaping and no name can reach outside its place in the path.
bool IsPathWord(const std::string& text) {
    // The lambda takes unsigned char because isalnum is undefined for the negative values that
    // bytes outside ASCII can have as a plain char.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

// Eighteen digits are at most 999999999999999999, which a 64-bit integer holds, so a text that
// passes can be turned into such a number without overflow. A sign is refused.
bool IsDigits(const std::string& text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A list and not a map, so that Choices can show the names in the order written here.
template <typename Value> using Names = std::vector<std::pair<const char*, Value>>;

const Names<Theme> themeNames = {{"classic", Theme::Classic},
                                 {"bigimg", Theme::BigImg},
                                 {"mobile", Theme::Mobile},
                                 {"legacy", Theme::Legacy}};
const Names<PostType> postTypeNames = {{"photo", PostType::Photo},
                                       {"text", PostType::Text},
                                       {"answer", PostType::Answer},
                                       {"video", PostType::Video}};
const Names<ApiFailure> apiFailureNames = {{"none", ApiFailure::None},
                                           {"status500", ApiFailure::Status500},
                                           {"html", ApiFailure::Html},
                                           {"meta", ApiFailure::Meta}};
const Names<PictureEnding> pictureEndingNames = {{"whole", PictureEnding::Whole},
                                                 {"trailing", PictureEnding::Trailing},
                                                 {"short-length", PictureEnding::ShortLength},
                                                 {"early-end", PictureEnding::EarlyEnd}};
const Names<AppCall> appCallNames = {{"detail", AppCall::Detail},
                                     {"tag", AppCall::Tag},
                                     {"collection", AppCall::Collection},
                                     {"likes", AppCall::Likes}};
const Names<CallFailure> callFailureNames = {
    {"none", CallFailure::None}, {"status500", CallFailure::Status500},
    {"html", CallFailure::Html}, {"envelope", CallFailure::Envelope},
    {"busy", CallFailure::Busy}, {"http429", CallFailure::Http429}};

// The match is exact, case included: "classic" names a theme and "Classic" does not.
template <typename Value>
std::optional<Value> Named(const Names<Value>& names, const std::string& name) {
    for (const auto& [text, value] : names) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}

// "a, b or c", for the messages that list what a field may be.
template <typename Value> std::string Choices(const Names<Value>& names) {
    std::string out;
    std::size_t i = 0;
    for (const auto& entry : names) {
        // By the time i is compared it counts the current entry, so it equals the size at the last
        // one only. The themes give "classic, bigimg, mobile or legacy".
        if (i++ > 0)
            out += i == names.size() ? " or " : ", ";
        out += entry.first;
    }
    return out;
}

// One name=value pair without attributes: "a=1" passes, while "a=1; b=2" is refused for its ';'
// and its space.
bool IsCookie(const std::string& text) {
    return text.find('=') != std::string::npos && text.find_first_of("; \t") == std::string::npos;
}

// Reads one description object; the first problem ends the parse with its place named.
class Reader {
  public:
    explicit Reader(std::string& error)
        : error_(error) {}

    // Returns false so that a check can record its message and leave in one statement. A later
    // call replaces the message of an earlier one, which oneOf relies on.
    bool fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    // An absent key counts as success and leaves out as it was, which is how defaults survive; the
    // other readers of single fields follow the same rule. A null in the description is not
    // absent, so it is refused as no text.
    bool text(const QJsonObject& object, const char* key, std::string& out,
              const std::string& where) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return fail(where, std::string(key) + " must be a text");
        out = value.toString().toStdString();
        return true;
    }

    // A value that stays absent unless the description gives it.
    template <typename Value>
    bool given(bool (Reader::*read)(const QJsonObject&, const char*, Value&, const std::string&),
               const QJsonObject& object, const char* key, std::optional<Value>& out,
               const std::string& where) {
        // The key is tested before emplace() because the readers accept an absent key: without the
        // test, a field that was not given would end up present and empty.
        if (!object.contains(key))
            return true;
        out.emplace();
        return (this->*read)(object, key, *out, where);
    }

    bool texts(const QJsonObject& object, const char* key, std::vector<std::string>& out,
               const std::string& where) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        // Something that is no array converts to an empty one, whose items all pass the check
        // below, so isArray() has to be tested as well, or a plain text would be taken for an
        // empty list.
        const QJsonArray items = value.toArray();
        if (!value.isArray() ||
            !std::all_of(items.begin(), items.end(),
                         [](const QJsonValue& item) { return item.isString(); }))
            return fail(where, std::string(key) + " must be an array of texts");
        // A list in the description replaces the default one and does not add to it.
        out.clear();
        for (const QJsonValue item : items)
            out.push_back(item.toString().toStdString());
        return true;
    }

    // Accepts whole numbers between min and max, both included. The caller must choose bounds that
    // Number can hold, since the value is cast to it. The largest bound in use, 9e15, lies below
    // 2^53, so each whole number up to it is exact as a double.
    template <typename Number>
    bool number(const QJsonObject& object, const char* key, Number& out, double min, double max,
                const std::string& where) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        const double number = value.toDouble(-1e300);
        // The order of the tests matters: a double outside the range of Number must not be cast,
        // so the bounds are checked before the comparison that finds fractions. There 5.5 becomes
        // 5, differs from 5.5 and is refused.
        if (!value.isDouble() || number < min || number > max ||
            number != static_cast<double>(static_cast<Number>(number)))
            return fail(where, std::string(key) + " must be a whole number from " +
                                   std::to_string(static_cast<long long>(min)) + " to " +
                                   std::to_string(static_cast<long long>(max)));
        out = static_cast<Number>(number);
        return true;
    }

    bool flag(const QJsonObject& object, const char* key, bool& out, const std::string& where) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isBool())
            return fail(where, std::string(key) + " must be true or false");
        out = value.toBool();
        return true;
    }

    template <typename Value>
    bool choice(const QJsonObject& object, const char* key, Value& out, const Names<Value>& names,
                const std::string& where) {
        // Needed although text() accepts an absent key: name would stay empty, and the lookup
        // would then refuse it as an unknown choice.
        if (!object.contains(key))
            return true;
        std::string name;
        if (!text(object, key, name, where))
            return false;
        const auto value = Named(names, name);
        if (!value)
            return fail(where, std::string(key) + " must be " + Choices(names));
        out = *value;
        return true;
    }

    // A number that may only take the values listed.
    bool oneOf(const QJsonObject& object, const char* key, int& out,
               std::initializer_list<int> allowed, const std::string& where) {
        // Starting from the current value means that an absent key puts the default itself through
        // the lookup, so the default has to be one of the allowed values.
        int value = out;
        if (!number(object, key, value, 0, 1e9, where) ||
            std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
            std::string list;
            for (int item : allowed)
                list += (list.empty() ? "" : ", ") + std::to_string(item);
            // This message replaces the one number() may just have set, so that a wrong type and
            // an unlisted number both show the list.
            return fail(where, std::string(key) + " must be one of " + list);
        }
        out = value;
        return true;
    }

    bool picture(const QJsonObject& object, Picture& picture, const std::string& where) {
        if (!text(object, "ext", picture.ext, where))
            return false;
        // The extension ends the picture's path, so it must be a path word; the message is about
        // the same characters.
        if (picture.ext.empty() || !IsPathWord(picture.ext))
            return fail(where, "ext must be letters and digits");
        std::string format;
        if (!text(object, "format", format, where))
            return false;
        if (!format.empty()) {
            // FormatOfExt takes any name it does not know for Jpeg, so a misspelt format has to be
            // caught before the call. Without a format the field stays absent and FormatOf goes by
            // the extension.
            if (format != "jpg" && format != "png" && format != "gif" && format != "bmp" &&
                format != "webp")
                return fail(where, "format must be jpg, png, gif, bmp or webp");
            picture.format = FormatOfExt(format);
        }
        return number(object, "size", picture.size, 1, 1e12, where) &&
               number(object, "status", picture.status, 100, 599, where) &&
               flag(object, "requireReferer", picture.requireReferer, where);
    }

    bool pictures(const QJsonObject& object, std::vector<Picture>& out, const std::string& where) {
        // A missing list converts to an empty array, so an object without pictures is accepted and
        // adds none.
        const QJsonArray pictures = object.value("pictures").toArray();
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            Picture item;
            if (!picture(pictures[i].toObject(), item,
                         where + ".pictures[" + std::to_string(i) + "]"))
                return false;
            out.push_back(item);
        }
        return true;
    }

    bool extra(const QJsonObject& object, Extra& extra, const std::string& where) {
        return text(object, "content", extra.content, where) &&
               flag(object, "bought", extra.bought, where) &&
               pictures(object, extra.pictures, where);
    }

    // Reads one post at the given place in its blog's list. Checks that compare fields come after
    // the reading, as they need the type, the captions and the pictures at once.
    bool post(const QJsonObject& object, const Blog& blog, std::size_t index, Post& post,
              const std::string& where) {
        // Both defaults depend on the post's place in the list, so they are set before the fields
        // are read; a permalink or time in the description then overwrites them.
        post.permalink = DefaultPermalink(blog, index);
        post.time = DefaultTime(index);
        if (!text(object, "title", post.title, where) ||
            !text(object, "noticeLinkTitle", post.noticeLinkTitle, where) ||
            !text(object, "permalink", post.permalink, where) ||
            !number(object, "time", post.time, 0, 9e15, where) ||
            !choice(object, "type", post.type, postTypeNames, where) ||
            !texts(object, "tags", post.tags, where) ||
            !flag(object, "private", post.isPrivate, where) ||
            !given(&Reader::text, object, "caption", post.caption, where) ||
            !given(&Reader::text, object, "content", post.content, where) ||
            !given(&Reader::texts, object, "photoCaptions", post.photoCaptions, where) ||
            !pictures(object, post.pictures, where))
            return false;
        // emplace() runs only when the key is there, so a post without it keeps hot absent, which
        // differs from 0. given() cannot be used here, as the readers it takes have no bounds.
        if (object.contains("hot") && !number(object, "hot", post.hot.emplace(), -1, 1e12, where))
            return false;
        if (!IsPathWord(post.permalink))
            return fail(where, "permalink must be letters, digits, '_' and '-'");
        if (post.content && post.type != PostType::Text)
            return fail(where, "content is the text of a post of type text");
        // Compared only when captions were given; a post without them may have any number of
        // pictures, while an empty list fits only a post with none.
        if (post.photoCaptions && post.photoCaptions->size() != post.pictures.size())
            return fail(where, "photoCaptions must hold one text per picture");
        if (object.contains("extra")) {
            if (!extra(object.value("extra").toObject(), post.extra.emplace(), where + ".extra"))
                return false;
        }
        return true;
    }

    // Reads the options for posts made by rule and hands them to GeneratePosts, which is called
    // only when all of them have passed.
    bool generate(const QJsonObject& object, Blog& blog, const std::string& where) {
        GenerateOptions options;
        if (!number(object, "posts", options.posts, 0, 1e6, where) ||
            !number(object, "pictures", options.pictures, 0, 1e4, where) ||
            !number(object, "seed", options.seed, 0, 9e15, where) ||
            !number(object, "minSize", options.minSize, 1, 1e12, where) ||
            !number(object, "maxSize", options.maxSize, 1, 1e12, where) ||
            !texts(object, "tags", options.tags, where) ||
            !number(object, "privateEvery", options.privateEvery, 0, 1e6, where))
            return false;
        // Both values are settled by now, so a description that gives only one of them is held
        // against the default of the other.
        if (options.minSize > options.maxSize)
            return fail(where, "minSize must not be above maxSize");
        GeneratePosts(blog, options);
        return true;
    }

    // Reads a blog in a fixed order: its own fields, then its posts, then its collections. Likes
    // are only stored here; site() checks them later.
    bool blog(const QJsonObject& object, Blog& blog, const std::string& where) {
        // The id may be written as a number or as a text, and 12345 and "12345" give the same id.
        // A missing id becomes an empty text, which IsDigits refuses, so the id is required.
        const QJsonValue id = object.value("id");
        blog.id = id.isDouble() ? std::to_string(static_cast<long long>(id.toDouble()))
                                : id.toString().toStdString();
        if (!text(object, "name", blog.name, where) || !text(object, "title", blog.title, where) ||
            !text(object, "cookie", blog.cookie, where) ||
            !flag(object, "requireReferer", blog.requireReferer, where) ||
            !flag(object, "loginRedirect", blog.loginRedirect, where) ||
            !flag(object, "rateLimited", blog.rateLimited, where) ||
            !oneOf(object, "archiveParams", blog.archiveParams, {5, 3}, where) ||
            !choice(object, "theme", blog.theme, themeNames, where) ||
            !texts(object, "likes", blog.likes, where) ||
            !flag(object, "likesPublic", blog.likesPublic, where))
            return false;
        if (!IsPathWord(blog.name))
            return fail(where, "name must be letters, digits, '_' and '-'");
        if (!IsDigits(blog.id))
            return fail(where, "id must be a number");
        if (!blog.cookie.empty() && !IsCookie(blog.cookie))
            return fail(where, "cookie must read name=value");
        if (blog.loginRedirect && blog.cookie.empty())
            return fail(where, "loginRedirect wants a cookie to guard the blog");
        // "generate" wins over "posts": when a blog has both, its list of posts is not read.
        if (object.contains("generate")) {
            if (!generate(object.value("generate").toObject(), blog, where + ".generate"))
                return false;
        } else if (!posts(object, blog, where)) {
            return false;
        }
        // These come last because collection() looks up covers and posts in blog.posts, which must
        // be complete by then.
        const QJsonArray collections = object.value("collections").toArray();
        for (qsizetype i = 0; i < collections.size(); ++i) {
            Collection item;
            if (!collection(collections[i].toObject(), blog, item,
                            where + ".collections[" + std::to_string(i) + "]"))
                return false;
            blog.collections.push_back(std::move(item));
        }
        return true;
    }

    bool posts(const QJsonObject& object, Blog& blog, const std::string& where) {
        const QJsonArray posts = object.value("posts").toArray();
        // Permalinks must be unique within a blog, since PostNamed stops at the first match and a
        // second post of that name could not be found. Default permalinks are in the set too, so a
        // given one can clash with them.
        std::set<std::string> permalinks;
        for (qsizetype i = 0; i < posts.size(); ++i) {
            const std::string place = where + ".posts[" + std::to_string(i) + "]";
            Post item;
            if (!post(posts[i].toObject(), blog, i, item, place))
                return false;
            if (!permalinks.insert(item.permalink).second)
                return fail(place, "permalink " + item.permalink + " is used twice");
            blog.posts.push_back(std::move(item));
        }
        return true;
    }

    // Reads a collection and checks each post it names against the blog, which must already hold
    // its posts.
    bool collection(const QJsonObject& object, const Blog& blog, Collection& collection,
                    const std::string& where) {
        // Tested apart because number() accepts an absent key, and the collection would then keep
        // a default id.
        if (!object.contains("id"))
            return fail(where, "id is required");
        if (!number(object, "id", collection.id, 0, 9e15, where) ||
            !text(object, "name", collection.name, where) ||
            !text(object, "description", collection.description, where) ||
            !text(object, "tags", collection.tags, where) ||
            !text(object, "cover", collection.cover, where))
            return false;
        // The cover is the permalink of a post, which must have at least one picture. An empty
        // cover stands for none and is not looked up.
        if (!collection.cover.empty()) {
            const Post* cover = PostNamed(blog, collection.cover);
            if (!cover || cover->pictures.empty())
                return fail(where,
                            "cover: the blog has no post " + collection.cover + " with a picture");
        }
        // Leaving permalinks absent has a meaning of its own: CollectionPosts then gives the whole
        // blog. An empty list in the description gives a collection with no posts.
        if (!object.contains("posts"))
            return true;
        std::vector<std::string> permalinks;
        if (!texts(object, "posts", permalinks, where))
            return false;
        for (const std::string& permalink : permalinks) {
            if (!PostNamed(blog, permalink))
                return fail(where, "posts: the blog has no post " + permalink);
        }
        collection.permalinks = std::move(permalinks);
        return true;
    }

    // Reads an object whose keys are names of calls and whose values are names of failures. Both
    // are looked up in their tables, and an unknown key is an error, not skipped. Calls that are
    // not listed keep the entry they had.
    bool callFailures(const QJsonObject& object, ServeOptions& options) {
        const QJsonValue value = object.value("callFailures");
        if (value.isUndefined())
            return true;
        const std::string where = "site.callFailures";
        if (!value.isObject())
            return fail(where, "must be an object");
        const QJsonObject failures = value.toObject();
        for (auto entry = failures.begin(); entry != failures.end(); ++entry) {
            // Held in a variable of its own because choice() below gets a bare pointer into these
            // bytes.
            const QByteArray key = entry.key().toUtf8();
            const auto call = Named(appCallNames, key.toStdString());
            if (!call)
                return fail(where, key.toStdString() + " must be " + Choices(appCallNames));
            CallFailure failure = CallFailure::None;
            if (!choice(failures, key.constData(), failure, callFailureNames, where))
                return false;
            options.callFailures[*call] = failure;
        }
        return true;
    }

    bool me(const QJsonObject& object, Me& me) {
        const std::string where = "site.me";
        if (!text(object, "cookie", me.cookie, where) || !texts(object, "likes", me.likes, where))
            return false;
        // A blog's cookie may stay empty, but this one is checked in any case and an empty one
        // fails.
        if (!IsCookie(me.cookie))
            return fail(where, "cookie must read name=value");
        return true;
    }

    // Likes may name posts of blogs described after them, so they are checked once all are read.
    bool likes(const Site& site, const std::vector<std::string>& likes, const std::string& where) {
        for (const std::string& like : likes) {
            if (!LikedPost(site, like))
                return fail(where,
                            "likes: " + like + " names no post of the site (blog/permalink)");
        }
        return true;
    }

    // Reads the site's options first, then the blogs, and checks last what ties them together.
    // Blogs are kept in the order of the description.
    bool site(const QJsonObject& object, Site& site) {
        if (!number(object, "delayMs", site.options.delayMs, 0, 600000, "site") ||
            !number(object, "rateKBps", site.options.rateKBps, 0, 1e9, "site") ||
            !flag(object, "gzip", site.options.gzip, "site") ||
            !number(object, "postPageIntervalMs", site.options.postPageIntervalMs, 0, 3600000,
                    "site") ||
            !oneOf(object, "rateLimitStatus", site.options.rateLimitStatus, {302, 429, 503},
                   "site") ||
            !choice(object, "apiFailure", site.options.apiFailure, apiFailureNames, "site") ||
            !choice(object, "pictureEnding", site.options.pictureEnding, pictureEndingNames,
                    "site") ||
            !flag(object, "apiRetiredRaw", site.options.apiRetiredRaw, "site") ||
            !flag(object, "apiMarkedOrign", site.options.apiMarkedOrign, "site") ||
            !number(object, "tagPageSize", site.options.tagPageSize, 1, 1e6, "site") ||
            !number(object, "tagCap", site.options.tagCap, 0, 1e9, "site") ||
            !flag(object, "tagIgnoresMonth", site.options.tagIgnoresMonth, "site") ||
            !number(object, "busyTimes", site.options.busyTimes, 0, 1e6, "site") ||
            !callFailures(object, site.options) ||
            !text(object, "interfaceToken", site.interfaceToken, "site") ||
            !text(object, "rootBlog", site.options.rootBlog, "site"))
            return false;
        // It travels as a header and as a cookie's value.
        if (site.interfaceToken.find_first_of("; \t\r\n,") != std::string::npos)
            return fail("site", "interfaceToken must have no spaces, ';' or ','");
        // emplace() runs only when "me" is described, so site.me stays absent otherwise and its
        // likes are not checked at the end.
        if (object.contains("me") && !me(object.value("me").toObject(), site.me.emplace()))
            return false;
        // Read through a local number so that the option stays absent unless given; 0 is a value
        // like others and differs from absence.
        if (object.contains("rateLimitRetryAfter")) {
            int seconds = 0;
            if (!number(object, "rateLimitRetryAfter", seconds, 0, 86400, "site"))
                return false;
            site.options.rateLimitRetryAfter = seconds;
        }
        const QJsonArray blogs = object.value("blogs").toArray();
        // These sets span all blogs. Names must differ because BlogNamed returns the first match.
        // Collection ids must differ across the whole site, whereas permalinks only have to differ
        // within one blog.
        std::set<std::string> names, ids;
        std::set<std::int64_t> collectionIds;
        for (qsizetype i = 0; i < blogs.size(); ++i) {
            const std::string place = "blogs[" + std::to_string(i) + "]";
            Blog item;
            if (!blog(blogs[i].toObject(), item, place))
                return false;
            if (!names.insert(item.name).second || !ids.insert(item.id).second)
                return fail(place, "name and id must differ from those of the other blogs");
            for (const Collection& collection : item.collections) {
                if (!collectionIds.insert(collection.id).second)
                    return fail(place, "collection id " + std::to_string(collection.id) +
                                           " is used twice in the site");
            }
            site.blogs.push_back(std::move(item));
        }
        for (std::size_t i = 0; i < site.blogs.size(); ++i) {
            if (!likes(site, site.blogs[i].likes, "blogs[" + std::to_string(i) + "]"))
                return false;
        }
        return !site.me || likes(site, site.me->likes, "site.me");
    }

  private:
    // The caller's text, which must outlive the reader. Only fail() writes to it, so a successful
    // read leaves it untouched.
    std::string& error_;
};

} // namespace

std::optional<Site> ParseSite(const QByteArray& json, std::string& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A failed parse gives a null document, which is no object either, so this one test catches
    // both broken JSON and JSON of another kind, such as an array. The parser's error code then
    // picks the message, and broken JSON is reported with its offset.
    if (!document.isObject()) {
        error = parseError.error == QJsonParseError::NoError
                    ? "the description must be a JSON object"
                    : "JSON: " + parseError.errorString().toStdString() + " at offset " +
                          std::to_string(parseError.offset);
        return std::nullopt;
    }
    Site site;
    if (!Reader(error).site(document.object(), site))
        return std::nullopt;
    return site;
}

// Only a failure to open the file names the path; errors in its content come back as ParseSite
// wrote them.
std::optional<Site> LoadSite(const std::string& path, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    return ParseSite(file.readAll(), error);
}

// The name tables are local to this source, so this function and the similar ones below open them
// to other callers, who thereby use the same spellings as the description.
std::optional<Theme> ThemeNamed(const std::string& name) {
    return Named(themeNames, name);
}

std::optional<ApiFailure> ApiFailureNamed(const std::string& name) {
    return Named(apiFailureNames, name);
}

std::optional<PictureEnding> PictureEndingNamed(const std::string& name) {
    return Named(pictureEndingNames, name);
}

std::optional<AppCall> AppCallNamed(const std::string& name) {
    return Named(appCallNames, name);
}

std::optional<CallFailure> CallFailureNamed(const std::string& name) {
    return Named(callFailureNames, name);
}

// Returns pointers into blog.posts, which hold only while that vector is left unchanged. The blog
// itself is not reordered.
std::vector<const Post*> NewestFirst(const Blog& blog) {
    std::vector<const Post*> posts;
    for (const Post& post : blog.posts)
        posts.push_back(&post);
    // A stable sort keeps posts of equal time in the order of the blog: times 5, 9, 5 give the
    // second post, then the first, then the third.
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Post* a, const Post* b) { return a->time > b->time; });
    return posts;
}

// Gives the posts of a collection in its own order: the listed one, or for a collection without a
// list the whole blog from oldest to newest.
std::vector<const Post*> CollectionPosts(const Blog& blog, const Collection& collection) {
    std::vector<const Post*> posts;
    if (!collection.permalinks) {
        posts = NewestFirst(blog);
        // Reversing also turns round posts of equal time: times 5, 9, 5 give the third post, the
        // first, then the second.
        std::reverse(posts.begin(), posts.end());
        return posts;
    }
    // The order of the list is kept whatever the times are, and a permalink listed twice gives its
    // post twice.
    for (const std::string& permalink : *collection.permalinks) {
        if (const Post* post = PostNamed(blog, permalink))
            posts.push_back(post);
    }
    return posts;
}

// Takes the id from the hexadecimal digits after the first underscore, so "1a_2b" gives 43. When
// there is no underscore, or the rest is empty, too large or not wholly hexadecimal, as in
// "1a_2b_3", the id is made from SeedOf the whole permalink and stays below 1000000000.
std::int64_t PostId(const Post& post) {
    const std::string& permalink = post.permalink;
    const std::size_t underscore = permalink.find('_');
    if (underscore != std::string::npos) {
        std::uint64_t id = 0;
        const char* first = permalink.data() + underscore + 1;
        const char* last = permalink.data() + permalink.size();
        const auto [end, error] = std::from_chars(first, last, id, 16);
        // Kept below 2^53, so that JSON readers that hold numbers as doubles read it exactly.
        if (error == std::errc() && end == last && first != last && id < (1ULL << 53))
            return static_cast<std::int64_t>(id);
    }
    return static_cast<std::int64_t>(SeedOf(permalink) % 1000000000);
}

// Searches from the front and returns a pointer into blog.posts, or null when no post has that
// permalink. The match is exact.
const Post* PostNamed(const Blog& blog, const std::string& permalink) {
    for (const Post& post : blog.posts) {
        if (post.permalink == permalink)
            return &post;
    }
    return nullptr;
}

const Blog* BlogNamed(const Site& site, const std::string& name) {
    for (const Blog& blog : site.blogs) {
        if (blog.name == name)
            return &blog;
    }
    return nullptr;
}

// Splits "blog/permalink" at the first slash, which is enough because neither name may contain
// one: "cats/1a_2b" is post 1a_2b of blog cats.
std::optional<PostOfBlog> LikedPost(const Site& site, const std::string& like) {
    const std::size_t slash = like.find('/');
    const Blog* blog =
        slash == std::string::npos ? nullptr : BlogNamed(site, like.substr(0, slash));
    // Without a slash blog is null, so the text after slash is not taken; slash + 1 would then
    // wrap round to 0.
    const Post* post = blog ? PostNamed(*blog, like.substr(slash + 1)) : nullptr;
    if (!post)
        return std::nullopt;
    return PostOfBlog{blog, post};
}

// index counts from 0 but the name in the path from 1: the first jpg picture of post 1a_2b in blog
// cats is "img/cats/1a_2b/1.jpg". index must be below the number of pictures, as it is not checked
// here.
std::string PicturePath(const Blog& blog, const Post& post, std::size_t index) {
    return "img/" + blog.name + "/" + post.permalink + "/" + std::to_string(index + 1) + "." +
           post.pictures[index].ext;
}

std::vector<std::string> PicturePaths(const Blog& blog, const Post& post) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < post.pictures.size(); ++i)
        paths.push_back(PicturePath(blog, post, i));
    return paths;
}

std::vector<std::string> ExtraPicturePaths(const Blog& blog, const Post& post) {
    std::vector<std::string> paths;
    // The test of post.extra in the loop's condition makes a post without extra give an empty
    // list. The "extra" part of the path keeps these pictures apart from the post's own, which are
    // also numbered from 1.
    for (std::size_t i = 0; post.extra && i < post.extra->pictures.size(); ++i)
        paths.push_back("img/" + blog.name + "/" + post.permalink + "/extra/" +
                        std::to_string(i + 1) + "." + post.extra->pictures[i].ext);
    return paths;
}

// A format given in the description wins over the extension, so a picture whose path ends in
// ".jpg" can be Png.
PictureFormat FormatOf(const Picture& picture) {
    return picture.format.value_or(FormatOfExt(picture.ext));
}

// Ignores case, so "PNG" gives Png. Any other name, "jpg" and "jpeg" included, gives Jpeg, so
// callers that must refuse unknown names have to check first.
PictureFormat FormatOfExt(const std::string& ext) {
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "png")
        return PictureFormat::Png;
    if (lower == "gif")
        return PictureFormat::Gif;
    if (lower == "bmp")
        return PictureFormat::Bmp;
    if (lower == "webp")
        return PictureFormat::Webp;
    return PictureFormat::Jpeg;
}

} // namespace fakelofter
