/*
 * Builds what the tests send to or set up on the server, and reads what comes back. Replies are
 * split and entity-decoded with the helpers of model/textutils, while JSON goes through Qt.
 * Nothing is kept between calls. GoogleTest finds the PrintTo overloads by itself when it reports
 * a comparison of Qt JSON values.
 */
#include "support.h"

#include "generate.h"

#include "model/filename.h"
#include "model/textutils.h"

#include <QJsonArray>
#include <QStringList>

#include <gtest/gtest.h>

std::string ArchiveBody(const std::string& id, std::int64_t before, int count, int params) {
    std::string body = "callCount=1\r\nscriptSessionId=${scriptSessionId}187\r\nhttpSessionId=\r\n"
                       "c0-scriptName=ArchiveBean\r\nc0-methodName=getArchivePostByTime\r\n"
                       "c0-id=0\r\n";
    const std::string values[] = {"number:" + id, "number:" + std::to_string(before),
                                  "number:" + std::to_string(count)};
    // The counter numbers whatever is added, so the three values become c0-param1 to c0-param3
    // between the two booleans of the five-parameter form, and c0-param0 to c0-param2 without
    // them.
    int param = 0;
    const auto add = [&](const std::string& value) {
        body += "c0-param" + std::to_string(param++) + "=" + value + "\r\n";
    };
    if (params == 5)
        add("boolean:false");
    for (const std::string& value : values)
        add(value);
    if (params == 5)
        add("boolean:false");
    return body + "batchId=1";
}

fakelofter::Blog GeneratedBlog(const std::string& name, const std::string& id, int posts,
                               int pictures) {
    fakelofter::Blog blog;
    blog.name = name;
    blog.title = name;
    blog.id = id;
    fakelofter::GenerateOptions options;
    options.posts = posts;
    options.pictures = pictures;
    options.minSize = 1000;
    options.maxSize = 5000;
    fakelofter::GeneratePosts(blog, options);
    return blog;
}

std::string HostOf(const fakelofter::FakeLofter& server) {
    const std::string base = server.baseUrl();
    // The base address ends in a slash, which is cut off here.
    return base.substr(0, base.size() - 1);
}

QString Decoded(const std::string& body) {
    QString text = QString::fromStdString(body);
    DecodeHtmlEntities(text);
    return text;
}

std::vector<std::string> ListedPermalinks(const std::string& reply) {
    QStringList pieces;
    SplitText(QString::fromStdString(reply), ".blogId=", pieces);
    std::vector<std::string> permalinks;
    // The first piece is the text before the first marker and belongs to no post.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        permalinks.push_back(
            ExtractBetween(pieces[i], ".permalink=\"", "\"", EXTRACT_CONSUME).toStdString());
    return permalinks;
}

std::optional<QJsonObject> Json(const std::string& body) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body));
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

QJsonDocument Nested(const QJsonValue& text) {
    // The expectation does not stop the function: for a value that is not a text, an empty text is
    // parsed and a null document returned.
    EXPECT_TRUE(text.isString()) << "a JSON text, not JSON";
    return QJsonDocument::fromJson(text.toString().toUtf8());
}

void PrintTo(const QJsonObject& object, std::ostream* out) {
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A document can hold only an object or an array, so a single value is wrapped and 5 prints as
// [5].
void PrintTo(const QJsonValue& value, std::ostream* out) {
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}
