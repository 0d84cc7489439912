/*
 * Turns the paths of a post's pictures into full addresses and writes these in the JSON or HTML
 * shape each type of post needs. AppPictures comes first; PhotoLinks, TextContent, AnswerImages
 * and VideoEmbed then take its result and pick the addresses they show. JsonText makes a string of
 * a finished array or object, for callers that nest JSON as text within JSON.
 */
#include "apppictures.h"

#include "html.h"
#include "pictureaddress.h"

#include <QJsonDocument>

namespace fakelofter {

namespace {

std::string WithQuery(const std::string& address, const std::string& query) {
    return query.empty() ? address : address + "?" + query;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Compact(const QJsonDocument& document) {
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

std::vector<AppPicture> AppPictures(const std::string& base, const std::vector<std::string>& paths,
                                    const AppQueries& queries, AppStores stores) {
    std::vector<AppPicture> pictures;
    for (const std::string& path : paths) {
        const std::string file = base + path;
        // The two options work apart from each other: markedOrign moves the three shown sizes and
        // leaves raw on the file, retiredRaw moves raw alone. With neither, raw and orign are the
        // same address.
        const std::string shown = stores.markedOrign ? MarkedCopyAddress(base, path) : file;
        const std::string raw =
            stores.retiredRaw ? RetiredHostAddress(base, path) : WithQuery(file, queries.orign);
        pictures.push_back({raw, WithQuery(shown, queries.orign), WithQuery(shown, queries.middle),
                            WithQuery(shown, queries.small)});
    }
    return pictures;
}

// Photo leaves the switch for the return at the end, so a value outside the listed types would
// also be sent as 2.
int AppType(PostType type) {
    switch (type) {
    case PostType::Photo:
        break;
    case PostType::Text:
        return 1;
    case PostType::Video:
        return 4;
    case PostType::Answer:
        return 5;
    }
    return 2;
}

QJsonArray PhotoLinks(const std::vector<AppPicture>& pictures) {
    QJsonArray links;
    for (const AppPicture& picture : pictures) {
        // The width and height are fixed: every picture is reported as 1680 by 1120, whatever its
        // own size.
        links.append(QJsonObject{{"orign", Text(picture.orign)},
                                 {"raw", Text(picture.raw)},
                                 {"middle", Text(picture.middle)},
                                 {"small", Text(picture.small)},
                                 {"imgWidth", 1680},
                                 {"imgHeight", 1120}});
    }
    return links;
}

// A text post's pictures stand in its HTML, as its author placed them.
QString TextContent(const Post& post, const std::vector<AppPicture>& pictures) {
    // The post's own content goes in unchanged, as it is HTML already; the title and the addresses
    // are plain text and pass through Html first.
    std::string html = post.content.value_or("<p>" + Html(post.title) + "</p>");
    for (const AppPicture& picture : pictures)
        html += "<p><img src=\"" + Html(picture.orign) + "\"></p>";
    return Text(html);
}

QJsonArray AnswerImages(const std::vector<AppPicture>& pictures) {
    QJsonArray images;
    for (const AppPicture& picture : pictures)
        images.append(QJsonObject{{"orign", Text(picture.orign)}, {"raw", Text(picture.raw)}});
    return images;
}

QJsonObject VideoEmbed(const std::vector<AppPicture>& pictures) {
    // Calling front() on an empty vector is undefined, so a post without pictures has to leave
    // here with an empty object.
    if (pictures.empty())
        return {};
    return QJsonObject{{"originUrl", Text(pictures.front().orign)}};
}

QJsonArray TextArray(const std::vector<std::string>& texts) {
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

// The result is a string: put into another object, it is written with its quotes escaped, and a
// reader has to parse it a second time. An empty array gives "[]".
QString JsonText(const QJsonArray& array) {
    return Compact(QJsonDocument(array));
}

QString JsonText(const QJsonObject& object) {
    return Compact(QJsonDocument(object));
}

} // namespace fakelofter
