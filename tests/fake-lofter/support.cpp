#include "support.h"

#include "generate.h"

#include "model/filename.h"
#include "model/textutils.h"

#include <QStringList>

std::string ArchiveBody(const std::string& id, std::int64_t before, int count, int params) {
    std::string body = "callCount=1\r\nscriptSessionId=${scriptSessionId}187\r\nhttpSessionId=\r\n"
                       "c0-scriptName=ArchiveBean\r\nc0-methodName=getArchivePostByTime\r\n"
                       "c0-id=0\r\n";
    const std::string values[] = {"number:" + id, "number:" + std::to_string(before),
                                  "number:" + std::to_string(count)};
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
    fakelofter::GeneratePosts(blog, {posts, pictures, 1, 1000, 5000});
    return blog;
}

std::string HostOf(const fakelofter::FakeLofter& server) {
    const std::string base = server.baseUrl();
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
    for (qsizetype i = 1; i < pieces.size(); ++i)
        permalinks.push_back(
            ExtractBetween(pieces[i], ".permalink=\"", "\"", EXTRACT_CONSUME).toStdString());
    return permalinks;
}
