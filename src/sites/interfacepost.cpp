#include "sites/interfacepost.h"

#include "model/filename.h"
#include "sites/jsontext.h"
#include "sites/pictureaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

enum PostType { TEXT_POST = 1, PHOTO_POST = 2, MUSIC_POST = 3, VIDEO_POST = 4, ANSWER_POST = 5 };

QJsonObject ObjectInText(const QJsonValue& value) {
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

QStringList ImageSources(const QString& html) {
    static const QRegularExpression source(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*[\"']([^\"']+)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList addresses;
    for (const QRegularExpressionMatch& match : source.globalMatch(html)) {
        QString address = match.captured(1);
        DecodeHtmlEntities(address);
        addresses.append(address);
    }
    return addresses;
}

QString TextOfHtml(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression lineEnd(QStringLiteral("<(?:br|/p|/div)[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.replace(lineEnd, QStringLiteral("\n")).remove(tag);
    DecodeHtmlEntities(text);
    return text.trimmed().section(u'\n', 0, 0).trimmed();
}

// The uploaded file is "raw"; "orign" may name a copy with the blog's mark, which only its
// query-less address can stand in for.
QString Upload(const QJsonObject& picture) {
    const QString raw = picture.value(QLatin1String("raw")).toString().trimmed();
    if (!raw.isEmpty())
        return NormalPictureAddress(raw, false);
    return NormalPictureAddress(picture.value(QLatin1String("orign")).toString(), true);
}

void ReadPictures(const QJsonObject& post, bool withVideos, AppPost& read) {
    switch (read.type) {
    case PHOTO_POST:
        for (const QJsonValue& link : ArrayInText(post.value(QLatin1String("photoLinks")))) {
            const QJsonObject picture = link.toObject();
            read.pictures.append(Upload(picture));
            if (read.cover.isEmpty())
                read.cover =
                    NormalPictureAddress(picture.value(QLatin1String("small")).toString(), false);
        }
        break;
    case TEXT_POST:
        read.pictures = ImageSources(post.value(QLatin1String("content")).toString());
        break;
    case ANSWER_POST:
        for (const QJsonValue& image : ArrayInText(post.value(QLatin1String("images"))))
            read.pictures.append(Upload(image.toObject()));
        break;
    case VIDEO_POST:
        if (!withVideos) {
            read.note = QStringLiteral("视频帖子");
        } else {
            const QString video = ObjectInText(post.value(QLatin1String("embed")))
                                      .value(QLatin1String("originUrl"))
                                      .toString();
            if (!video.isEmpty())
                read.pictures.append(video);
        }
        break;
    case MUSIC_POST:
        read.note = QStringLiteral("音乐帖子");
        break;
    default:
        read.note = QStringLiteral("类型%1帖子").arg(read.type);
        break;
    }
    read.pictures.removeAll(QString());
    read.text.pictureCount = int(read.pictures.size());
    // A paid extra the signed-in user bought comes after the post's own pictures.
    for (const QJsonValue& extra : post.value(QLatin1String("returnContent")).toArray()) {
        for (const QJsonValue& image : ArrayInText(extra.toObject().value(QLatin1String("images"))))
            read.pictures.append(Upload(image.toObject()));
    }
    read.pictures.removeAll(QString());
    if (read.cover.isEmpty() && !read.pictures.isEmpty() && read.type != VIDEO_POST)
        read.cover = SmallCopy(read.pictures.first());
}

// A text post's text is its content; a photo post's, its caption (often the content again).
void ReadText(const QJsonObject& post, AppPost& read) {
    const QString content = post.value(QLatin1String("content")).toString();
    const QString caption = post.value(QLatin1String("caption")).toString();
    read.text.html = read.type == TEXT_POST || caption.isEmpty() ? content : caption;
    for (const QJsonValue& tag : post.value(QLatin1String("tagList")).toArray())
        read.text.tags.append(tag.toString());
    for (const QJsonValue& caption : ArrayInText(post.value(QLatin1String("photoCaptions"))))
        read.text.photoCaptions.append(caption.toString());
}

} // namespace

AppPost ReadAppPost(const QJsonObject& post, bool withVideos) {
    AppPost read;
    read.permalink = post.value(QLatin1String("permalink")).toString();
    read.id = qint64(post.value(QLatin1String("id")).toDouble());
    read.blogId = qint64(post.value(QLatin1String("blogId")).toDouble());
    read.publishTime = qint64(post.value(QLatin1String("publishTime")).toDouble());
    const QJsonObject blog = post.value(QLatin1String("blogInfo")).toObject();
    read.blogName = blog.value(QLatin1String("blogName")).toString();
    read.blogNickName = blog.value(QLatin1String("blogNickName")).toString();
    read.type = post.value(QLatin1String("type")).toInt();
    read.title = post.value(QLatin1String("title")).toString().trimmed();
    if (read.title.isEmpty())
        read.title = TextOfHtml(post.value(QLatin1String("digest")).toString());
    if (read.title.isEmpty())
        read.title = read.permalink;
    ReadPictures(post, withVideos, read);
    ReadText(post, read);
    return read;
}

QString SmallCopy(const QString& address) {
    const qsizetype query = address.indexOf(u'?');
    return (query < 0 ? address : address.left(query)) +
           QStringLiteral("?imageView&thumbnail=164x164");
}
