/*
 * Answers the phone app's collection call from the site's data. The form is checked first, then
 * the id is looked up across all blogs, and the collection's posts are cut to one page and wrapped
 * in the envelope. The lookup hands back pointers into the request's site, so that site must not
 * change until the reply is built; FakeLofter::appCall holds its shared lock meanwhile.
 */
#include "collectioncall.h"

#include "appcall.h"
#include "apppost.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fakelofter {

namespace {

constexpr std::size_t pageLimit = 50; // the most items the service sends in one reply

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// A collection with the blog it belongs to; both null when the site has none with that id.
struct Found {
    const Blog* blog = nullptr;
    const Collection* collection = nullptr;
};

// Collection ids are searched across blogs, since the call names no blog; the first match in site
// order wins.
Found CollectionNumbered(const Site& site, std::uint64_t id) {
    for (const Blog& blog : site.blogs) {
        for (const Collection& collection : blog.collections) {
            if (static_cast<std::uint64_t>(collection.id) == id)
                return {&blog, &collection};
        }
    }
    return {};
}

} // namespace

// Method and offset are tested before the id, so a call wrong in both gets 400, not 4404.
std::string CollectionReply(const AppRequest& request) {
    const Form form(request.body);
    const auto offset = Offset(form);
    if (form.value("method") != "getCollectionDetail" || !offset)
        return MetaEnvelope(400, "参数错误", {});
    const auto id = Count(form.value("collectionid"));
    const Found found = id ? CollectionNumbered(request.site, *id) : Found{};
    if (!found.collection)
        return MetaEnvelope(4404, "合集不存在", {});

    const Blog& blog = *found.blog;
    const std::vector<const Post*> posts = CollectionPosts(blog, *found.collection);
    // Private posts take up places in the page and count in postCount, so the client's offsets
    // stay in step with the items it receives.
    const Page page = PageOf(posts.size(), *offset, Limit(form, pageLimit, pageLimit));
    QJsonArray items;
    for (std::size_t i = page.first; i < page.end; ++i) {
        const Post& post = *posts[i];
        // The service withholds a private post but keeps its place.
        items.append(QJsonObject{{"post", post.isPrivate
                                              ? QJsonValue(QJsonValue::Null)
                                              : AppPost(request.base, blog, post,
                                                        request.site.options, request.signedIn)}});
    }
    QJsonObject collection{{"id", static_cast<qint64>(found.collection->id)},
                           {"name", Text(found.collection->name)},
                           {"description", Text(found.collection->description)},
                           {"tags", Text(found.collection->tags)},
                           {"postCount", static_cast<qint64>(posts.size())}};
    // The coverUrl key is left out altogether when the cover names no post of this blog.
    if (const Post* cover = PostNamed(blog, found.collection->cover))
        collection["coverUrl"] = Text(request.base + PicturePath(blog, *cover, 0));
    return MetaEnvelope(
        200, "",
        QJsonObject{{"collection", collection}, {"blogInfo", AppBlogInfo(blog)}, {"items", items}});
}

} // namespace fakelofter
