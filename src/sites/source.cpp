/*
 * Turns typed text into a Source, and a Source into the facts known before listing. ReadSource
 * completes and parses the address, then either settles the kind or leaves through Refused with a
 * message for the user. SourceFactsOf relies on the blog address ending with the backslash that
 * BlogAddressOf puts there, since it cuts one character off again.
 */
#include "sites/source.h"

#include "model/textutils.h"
#include "sites/listmessages.h"
#include "sites/lofterbloglikes.h"
#include "sites/siterecognition.h"

namespace {

QString BlogAddressOf(QString address) {
    CutAt(QStringLiteral("post/"), address);
    if (!address.endsWith(u'\\'))
        address += u'\\';
    return address;
}

// Works on a copy, so the refused source still carries the address and whatever was parsed before
// the refusal.
Source Refused(Source source, const QString& problem) {
    source.kind = Source::None;
    source.problem = problem;
    return source;
}

} // namespace

Source ReadSource(const QString& typed, bool likes) {
    Source source;
    source.address = WithWebScheme(typed.trimmed());
    if (source.address.isEmpty() || !HasWebScheme(source.address))
        return Refused(source, NoAddressMessage());
    source.named = ReadLofterAddress(source.address);
    const bool ofBlog =
        source.named.kind == LofterAddress::Blog || source.named.kind == LofterAddress::Post;
    // Likes are settled before the switch: both a blog's and a post's address lead to the blog's
    // likes, and the post's permalink is not checked on this path.
    if (likes) {
        if (!ofBlog)
            return Refused(source, LikesNeedABlogMessage());
        source.kind = Source::BlogLikes;
        source.blogAddress = BlogAddressOf(source.address);
        return source;
    }
    switch (source.named.kind) {
    case LofterAddress::Other:
        return Refused(source, AcceptedAddressesText());
    case LofterAddress::Tag:
        source.kind = Source::Tag;
        break;
    case LofterAddress::Collection:
        source.kind = Source::Collection;
        break;
    case LofterAddress::MyLikes:
        source.kind = Source::MyLikes;
        break;
    case LofterAddress::Post:
        if (!IsServicePermalink(source.named.permalink))
            return Refused(source,
                           QStringLiteral("文章地址的编号“%1”不是“博客编号_文章编号”的十六进制数。")
                               .arg(source.named.permalink));
        source.kind = Source::Post;
        break;
    case LofterAddress::Blog:
        source.kind = Source::Blog;
        break;
    }
    if (ofBlog)
        source.blogAddress = BlogAddressOf(source.address);
    return source;
}

SourceFacts SourceFactsOf(const Source& source) {
    SourceFacts facts;
    QString blog = source.blogAddress;
    blog.chop(1);
    switch (source.kind) {
    case Source::Blog:
    case Source::Post:
        facts.identifier = QStringLiteral("lofter:blog:") + blog;
        break;
    case Source::Tag:
        facts.identifier = QStringLiteral("lofter:tag:") + source.named.tag;
        facts.tags = {source.named.tag};
        break;
    case Source::Collection:
        facts.identifier = QStringLiteral("lofter:collection:") + source.named.collectionId;
        facts.authorsOrder = true;
        break;
    case Source::BlogLikes:
        facts.identifier = QStringLiteral("lofter:likes:") + blog;
        break;
    case Source::MyLikes:
        facts.identifier = QStringLiteral("lofter:mylikes");
        break;
    case Source::None:
        break;
    }
    return facts;
}
