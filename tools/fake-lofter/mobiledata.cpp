#include "mobiledata.h"

#include "html.h"
#include "pictureaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fakelofter {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonArray PhotoLinks(const std::string& base, const Blog& blog, const Post& post) {
    QJsonArray links;
    for (std::size_t i = 0; i < post.pictures.size(); ++i) {
        const QString original = Text(base + PicturePath(blog, post, i));
        links.append(QJsonObject{{"orign", original},
                                 {"raw", original},
                                 {"middle", original + "?" + bigResizeQuery},
                                 {"small", original + "?" + resizeQuery},
                                 {"imgWidth", 1680},
                                 {"imgHeight", 1120}});
    }
    return links;
}

// A text post's pictures stand in its HTML, as its author placed them.
QString TextContent(const std::string& base, const Blog& blog, const Post& post) {
    std::string html = "<p>" + Html(post.title) + "</p>";
    for (std::size_t i = 0; i < post.pictures.size(); ++i)
        html += "<p><img src=\"" + Html(base + PicturePath(blog, post, i)) + "\"></p>";
    return Text(html);
}

QJsonArray AnswerImages(const std::string& base, const Blog& blog, const Post& post) {
    QJsonArray images;
    for (std::size_t i = 0; i < post.pictures.size(); ++i)
        images.append(QJsonObject{{"orign", Text(base + PicturePath(blog, post, i))}});
    return images;
}

QJsonObject PostView(const std::string& base, const Blog& blog, const Post& post) {
    QJsonObject view{{"title", Text(post.title)},
                     {"permalink", Text(post.permalink)},
                     {"publishTime", static_cast<double>(post.time)},
                     {"blogId", Text(blog.id)}};
    switch (post.type) {
    case PostType::Photo:
        view["type"] = 2;
        view["photoPostView"] = QJsonObject{{"photoLinks", PhotoLinks(base, blog, post)}};
        break;
    case PostType::Text:
        view["type"] = 1;
        view["textPostView"] = QJsonObject{{"content", TextContent(base, blog, post)}};
        break;
    case PostType::Answer:
        view["type"] = 5;
        view["answerPostView"] = QJsonObject{{"questionContent", Text(post.noticeLinkTitle)},
                                             {"images", AnswerImages(base, blog, post)}};
        break;
    }
    return view;
}

} // namespace

std::string MobileData(const std::string& base, const Blog& blog, const Post& post) {
    const QJsonObject blogInfo{
        {"blogName", Text(blog.name)},
        {"blogNickName", Text(blog.title)},
        {"avatarImg", Text(base + "img/" + blog.name + "/avatar.jpg?" + avatarQuery)}};
    const QJsonObject data{{"blogInfo", blogInfo},
                           {"postData", QJsonObject{{"postView", PostView(base, blog, post)}}}};
    const QJsonObject root{{"postData", QJsonObject{{"data", data}}}};
    std::string json = QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
    // "</" inside a script element would end it early; "<\/" is the same text in JSON.
    for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 3))
        json.insert(at + 1, "\\");
    return json;
}

} // namespace fakelofter
