/*
 * Turns one JSON post object into an AppPost. ReadAppPost takes the plain fields first, then hands
 * the half-filled post to ReadPictures and ReadText, which both branch on its type, so the type
 * must be set before they run. Pictures and views grow together, one entry each per picture, so an
 * index means the same picture in both. A missing or mistyped field ends as an empty text, 0 or -1
 * rather than as an error.
 */
#include "sites/interfacepost.h"

#include "model/htmlentities.h"
#include "sites/jsontext.h"
#include "sites/pictureaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

// The values of the reply's "type" field that ReadPictures knows. The enum is unscoped so that its
// names compare with the plain int in AppPost, which may also hold numbers not listed here.
enum PostType { TEXT_POST = 1, PHOTO_POST = 2, MUSIC_POST = 3, VIDEO_POST = 4, ANSWER_POST = 5 };

// Takes only an object written as text. Anything else, a text that does not parse included, gives
// an empty object, so a caller can chain lookups on it and end with an empty string.
QJsonObject ObjectInText(const QJsonValue& value) {
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

// Finds only quoted src values, in the order of the HTML. They are decoded because an attribute
// may write "&" and other characters as references, which would break the address's query.
QStringList ImageSources(const QString& html) {
    static const QRegularExpression source(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*[\"']([^\"']+)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList addresses;
    for (const QRegularExpressionMatch& match : source.globalMatch(html))
        addresses.append(DecodeCharacterReferences(match.captured(1)));
    return addresses;
}

// Gives the first line of the text that a reader would see, or an empty string when the HTML holds
// only tags and blanks.
QString TextOfHtml(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression lineEnd(QStringLiteral("<(?:br|/p|/div)[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    // Line ends must become newlines before the remaining tags go, or paragraphs would run
    // together: paragraphs One and Two become "One\nTwo\n", not "OneTwo".
    text.replace(lineEnd, QStringLiteral("\n")).remove(tag);
    // Decoding comes after the tags are removed, so that an escaped "<" in the text is not taken
    // for a tag. The first trim drops leading blank lines, which would otherwise make the first
    // line empty.
    return DecodeCharacterReferences(text).trimmed().section(u'\n', 0, 0).trimmed();
}

// Trimmed so that an address of blanks alone counts as empty in the callers' tests.
QString PictureField(const QJsonObject& picture, QLatin1StringView field) {
    return TextField(picture, field).trimmed();
}

// The uploaded file is "raw"; "orign" may name a copy with the blog's mark, which only its
// query-less address can stand in for. The service shows "orign" as it gives it.
void AddPicture(const QJsonObject& picture, AppPost& read) {
    const QString raw = PictureField(picture, QLatin1StringView("raw"));
    const QString shown = PictureField(picture, QLatin1StringView("orign"));
    const QString upload =
        raw.isEmpty() ? NormalPictureAddress(shown, true) : NormalPictureAddress(raw, false);
    // Leaves before either list is touched, so that both keep the same length.
    if (upload.isEmpty())
        return;
    read.pictures.append(upload);
    read.views.append(shown.isEmpty() ? upload : NormalPictureAddress(shown, false));
}

// A picture the post gives by one address only.
void AddPicture(const QString& address, AppPost& read) {
    if (address.isEmpty())
        return;
    read.pictures.append(address);
    read.views.append(address);
}

// Fills the pictures, views, cover and note by the post's type; read.type must be set already. A
// type whose pictures are not taken gets a note instead, though bought extras are still added
// below.
void ReadPictures(const QJsonObject& post, bool withVideos, AppPost& read) {
    switch (read.type) {
    case PHOTO_POST:
        for (const QJsonValue& link : ArrayInText(post.value(QLatin1String("photoLinks")))) {
            const QJsonObject picture = link.toObject();
            // The size tells whether AddPicture took the link. If the first link has no address
            // the size stays 0, and the cover waits for the next link that adds a picture.
            const qsizetype before = read.pictures.size();
            AddPicture(picture, read);
            // A link without the picture itself gives no cover either.
            if (read.cover.isEmpty() && read.pictures.size() > before)
                read.cover =
                    NormalPictureAddress(PictureField(picture, QLatin1StringView("small")), false);
        }
        break;
    case TEXT_POST:
        // A text post has no picture list; its pictures are those placed in its HTML.
        for (const QString& address : ImageSources(post.value(QLatin1String("content")).toString()))
            AddPicture(address, read);
        break;
    case ANSWER_POST:
        for (const QJsonValue& image : ArrayInText(post.value(QLatin1String("images"))))
            AddPicture(image.toObject(), read);
        break;
    case VIDEO_POST:
        if (!withVideos) {
            read.note = QStringLiteral("视频帖子");
        } else {
            // The video's own address stands as the single picture; without one the post stays
            // empty.
            AddPicture(ObjectInText(post.value(QLatin1String("embed")))
                           .value(QLatin1String("originUrl"))
                           .toString(),
                       read);
        }
        break;
    case MUSIC_POST:
        read.note = QStringLiteral("音乐帖子");
        break;
    default:
        // A post of type 9 is noted as "类型9帖子"; a missing type reads as 0 and comes here too.
        read.note = QStringLiteral("类型%1帖子").arg(read.type);
        break;
    }
    // Counted before the extras are added, so it covers the post's own pictures only: 3 own and 2
    // bought give a count of 3 with 5 entries in the lists.
    read.text.pictureCount = int(read.pictures.size());
    // A paid extra the signed-in user bought comes after the post's own pictures.
    for (const QJsonValue& extra : post.value(QLatin1String("returnContent")).toArray()) {
        for (const QJsonValue& image : ArrayInText(extra.toObject().value(QLatin1String("images"))))
            AddPicture(image.toObject(), read);
    }
    // Stands in where no "small" address was found. A video post is left out because its first
    // entry may be the video itself, not an image that can be resized.
    if (read.cover.isEmpty() && !read.pictures.isEmpty() && read.type != VIDEO_POST)
        read.cover = SmallCopy(read.pictures.first());
}

// A text post's text is its content; a photo post's, its caption (often the content again).
void ReadText(const QJsonObject& post, AppPost& read) {
    const QString content = post.value(QLatin1String("content")).toString();
    const QString caption = post.value(QLatin1String("caption")).toString();
    // An empty caption falls back to the content, so a photo or answer post without one keeps its
    // text.
    read.text.html = read.type == TEXT_POST || caption.isEmpty() ? content : caption;
    read.text.tags = TagsOf(post);
    for (const QJsonValue& caption : ArrayInText(post.value(QLatin1String("photoCaptions"))))
        read.text.photoCaptions.append(DecodeCharacterReferences(caption.toString()));
}

} // namespace

AppPost ReadAppPost(const QJsonObject& post, bool withVideos) {
    AppPost read;
    read.permalink = post.value(QLatin1String("permalink")).toString();
    read.id = WholeNumber(post.value(QLatin1String("id")));
    read.blogId = WholeNumber(post.value(QLatin1String("blogId")));
    read.publishTime = WholeNumber(post.value(QLatin1String("publishTime")));
    const QJsonObject blog = post.value(QLatin1String("blogInfo")).toObject();
    read.blogName = blog.value(QLatin1String("blogName")).toString();
    read.blogNickName = TextField(blog, QLatin1StringView("blogNickName"));
    read.type = post.value(QLatin1String("type")).toInt();
    read.title = TextField(post, QLatin1StringView("title")).trimmed();
    // The digest is HTML, so it is reduced to its first line; the permalink is the last resort.
    if (read.title.isEmpty())
        read.title = TextOfHtml(post.value(QLatin1String("digest")).toString());
    if (read.title.isEmpty())
        read.title = read.permalink;
    read.heat = HeatOf(post.value(QLatin1String("postCount")).toObject());
    ReadPictures(post, withVideos, read);
    ReadText(post, read);
    return read;
}

QString TextField(const QJsonObject& object, QLatin1StringView field) {
    return DecodeCharacterReferences(object.value(field).toString());
}

// The list wins over the text, and the two are never mixed. For the text "a, b,,c" the empty part
// is skipped and the blank trimmed, which gives a, b and c.
QStringList TagsOf(const QJsonObject& post) {
    QStringList tags;
    for (const QJsonValue& tag : ArrayInText(post.value(QLatin1String("tagList"))))
        tags.append(DecodeCharacterReferences(tag.toString()));
    // The same tags as one text, where the list is missing.
    if (tags.isEmpty()) {
        const QString text = post.value(QLatin1String("tag")).toString();
        for (const QString& tag : text.split(u',', Qt::SkipEmptyParts))
            tags.append(DecodeCharacterReferences(tag.trimmed()));
    }
    return tags;
}

// Clamped before the cast, since converting a double beyond int's range is undefined: 3000000000
// becomes 2147483647. A negative count ends at -1, the same as none, and so does a number written
// as a string.
int HeatOf(const QJsonObject& counts) {
    const QJsonValue heat = counts.value(QLatin1String("postHot"));
    return heat.isDouble() ? int(std::clamp(heat.toDouble(), -1.0, double(INT_MAX))) : -1;
}

// An old query is cut off first, since an address can carry only one: "a.jpg?x=1" becomes
// "a.jpg?imageView&thumbnail=164x164".
QString SmallCopy(const QString& address) {
    const qsizetype query = address.indexOf(u'?');
    return (query < 0 ? address : address.left(query)) +
           QStringLiteral("?imageView&thumbnail=164x164");
}
