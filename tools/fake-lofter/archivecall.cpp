#include "archivecall.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

namespace fakelofter {

namespace {

const char* const replyHead = "//#DWR-INSERT\r\n//#DWR-REPLY\r\n";

std::optional<std::int64_t> Number(const std::string& param) {
    const std::string prefix = "number:";
    if (param.rfind(prefix, 0) != 0)
        return std::nullopt;
    std::int64_t value = 0;
    const char* first = param.data() + prefix.size();
    const char* last = param.data() + param.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// The call's parameters c0-param0, c0-param1, ... in order; nullopt when their numbering has a
// gap.
std::optional<std::vector<std::string>>
CallParams(const std::map<std::string, std::string>& lines) {
    const std::string prefix = "c0-param";
    std::vector<std::string> params;
    for (const auto& [key, value] : lines) {
        if (key.rfind(prefix, 0) == 0)
            params.push_back(key);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto found = lines.find(prefix + std::to_string(i));
        if (found == lines.end())
            return std::nullopt;
        params[i] = found->second;
    }
    return params;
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
    out << var << ".allowView=100;" << var << ".blogId=" << blog.id << ";" << var
        << ".blogInfo=" << blogInfo << ";" << var << ".collectionId=0;" << var
        << ".publishTime=" << post.time << ";" << var << ".time=" << post.time << ";" << var
        << ".commentCount=" << post.pictures.size() << ";" << var
        << ".title=" << ScriptString(post.title) << ";" << var << ".valid=0;" << var
        << ".photoLinks=null;" << var << ".permalink=" << ScriptString(post.permalink) << ";" << var
        << ".id=" << PostId(post) << ";" << var << ".noticeLinkTitle="
        << (post.noticeLinkTitle.empty() ? "null" : ScriptString(post.noticeLinkTitle)) << ";"
        << var << ".tag=" << ScriptString("日常") << ";\r\n";
}

} // namespace

std::optional<ArchiveQuery> ParseArchiveCall(const std::string& body) {
    std::map<std::string, std::string> lines;
    std::istringstream text(body);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            lines[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const auto params = CallParams(lines);
    if (lines["c0-scriptName"] != "ArchiveBean" ||
        lines["c0-methodName"] != "getArchivePostByTime" || !params)
        return std::nullopt;
    const std::string flag = "boolean:false";
    // Today's dialect wraps the old three between two flags.
    const std::size_t first = params->size() == 5 ? 1 : 0;
    if (params->size() == 5 ? params->front() != flag || params->back() != flag
                            : params->size() != 3)
        return std::nullopt;
    const auto id = Number((*params)[first]);
    const auto before = Number((*params)[first + 1]);
    const auto count = Number((*params)[first + 2]);
    if (!id || *id < 0 || !before || !count || *count < 0)
        return std::nullopt;
    ArchiveQuery query;
    query.params = static_cast<int>(params->size());
    query.blogId = std::to_string(*id);
    query.before = *before;
    query.count = static_cast<int>(std::min<std::int64_t>(*count, 1000000));
    if (!lines["c0-id"].empty())
        query.callId = lines["c0-id"];
    if (!lines["batchId"].empty())
        query.batchId = lines["batchId"];
    return query;
}

std::string ArchiveReply(const Blog* blog, const ArchiveQuery& query) {
    std::vector<const Post*> posts;
    if (blog) {
        for (const Post* post : NewestFirst(*blog)) {
            if (post->time < query.before && posts.size() < static_cast<std::size_t>(query.count))
                posts.push_back(post);
        }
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
