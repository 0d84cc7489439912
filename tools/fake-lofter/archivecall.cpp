#include "archivecall.h"

#include "picturebytes.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace fakelofter {

namespace {

const char* const replyHead = "//#DWR-INSERT\r\n//#DWR-REPLY\r\n";

std::optional<std::int64_t> NumberParam(const std::map<std::string, std::string>& params,
                                        const std::string& key) {
    const auto found = params.find(key);
    const std::string prefix = "number:";
    if (found == params.end() || found->second.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::string& text = found->second;
    std::int64_t value = 0;
    const char* first = text.data() + prefix.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// A script string literal as the service writes it: every character outside ASCII as "\u"
// and four hexadecimal digits.
std::string ScriptString(const std::string& utf8) {
    std::string out = "\"";
    for (char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit < 0x20 || unit > 0x7e) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        } else {
            out += static_cast<char>(unit);
        }
    }
    return out + "\"";
}

// One post's assignments. The properties the listing reads stand in the order it reads them,
// with other properties between them, as in the service's replies.
void WritePost(std::ostream& out, const std::string& var, const std::string& blogInfo,
               const Blog& blog, const Post& post) {
    const auto postId = SeedOf(post.permalink) % 1000000000;
    out << var << ".allowView=100;" << var << ".blogId=" << blog.id << ";" << var
        << ".blogInfo=" << blogInfo << ";" << var << ".collectionId=0;" << var
        << ".publishTime=" << post.time << ";" << var << ".time=" << post.time << ";" << var
        << ".commentCount=" << post.pictures.size() << ";" << var
        << ".title=" << ScriptString(post.title) << ";" << var << ".valid=0;" << var
        << ".photoLinks=null;" << var << ".permalink=" << ScriptString(post.permalink) << ";" << var
        << ".id=" << postId << ";" << var << ".noticeLinkTitle="
        << (post.noticeLinkTitle.empty() ? "null" : ScriptString(post.noticeLinkTitle)) << ";"
        << var << ".tag=" << ScriptString("日常") << ";\r\n";
}

} // namespace

std::optional<ArchiveQuery> ParseArchiveCall(const std::string& body) {
    std::map<std::string, std::string> params;
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            params[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const auto id = NumberParam(params, "c0-param0");
    const auto before = NumberParam(params, "c0-param1");
    const auto count = NumberParam(params, "c0-param2");
    if (params["c0-scriptName"] != "ArchiveBean" ||
        params["c0-methodName"] != "getArchivePostByTime" || !id || *id < 0 || !before || !count ||
        *count < 0)
        return std::nullopt;
    ArchiveQuery query;
    query.blogId = std::to_string(*id);
    query.before = *before;
    query.count = static_cast<int>(std::min<std::int64_t>(*count, 1000000));
    if (!params["c0-id"].empty())
        query.callId = params["c0-id"];
    if (!params["batchId"].empty())
        query.batchId = params["batchId"];
    return query;
}

std::string ArchiveReply(const Blog* blog, const ArchiveQuery& query) {
    std::vector<const Post*> posts;
    if (blog) {
        for (const Post& post : blog->posts) {
            if (post.time < query.before)
                posts.push_back(&post);
        }
        std::stable_sort(posts.begin(), posts.end(),
                         [](const Post* a, const Post* b) { return a->time > b->time; });
        if (posts.size() > static_cast<std::size_t>(query.count))
            posts.resize(query.count);
    }
    std::ostringstream out;
    out << replyHead;
    const std::string blogInfo = "s" + std::to_string(posts.size());
    if (!posts.empty()) {
        for (std::size_t i = 0; i <= posts.size(); ++i)
            out << "var s" << i << "={};";
        out << "\r\n"
            << blogInfo << ".blogName=" << ScriptString(blog->name) << ";" << blogInfo
            << ".blogNickName=" << ScriptString(blog->title) << ";" << blogInfo
            << ".postCount=" << blog->posts.size() << ";\r\n";
        for (std::size_t i = 0; i < posts.size(); ++i)
            WritePost(out, "s" + std::to_string(i), blogInfo, *blog, *posts[i]);
    }
    out << "dwr.engine._remoteHandleCallback('" << query.batchId << "','" << query.callId << "',[";
    for (std::size_t i = 0; i < posts.size(); ++i)
        out << (i ? ",s" : "s") << i;
    out << "]);\r\n";
    return out.str();
}

std::string ArchiveFailure() {
    return std::string(replyHead) +
           "dwr.engine._remoteHandleException('1','0',{javaClassName:\"java.lang.Throwable\","
           "message:\"Error\"});\r\n";
}

} // namespace fakelofter
