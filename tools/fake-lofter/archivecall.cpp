/*
 * Answers the archive listing's remote call: ParseArchiveCall checks the body and takes the blog's
 * id, a time limit and a count from it, and ArchiveReply writes the matching posts as a script.
 * The script declares numbered variables, assigns their properties and passes the list of posts to
 * the callback. The query carries the parsed call along because the callback is built from it.
 */
#include "archivecall.h"

#include "remotecall.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace fakelofter {

namespace {

// One post's assignments. The properties the listing reads stand in the order it reads them,
// with other properties between them, as in the service's replies.
void WritePost(std::ostream& out, const std::string& var, const std::string& blogInfo,
               const Blog& blog, const Post& post) {
    // The values are script expressions, not strings: blogInfo is the name of a variable declared
    // earlier in the reply, and an empty noticeLinkTitle becomes a bare null. Text goes through
    // ScriptString, which makes it a literal.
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
    const auto call = ParseRemoteCall(body);
    if (!call || call->scriptName != "ArchiveBean" || call->methodName != "getArchivePostByTime")
        return std::nullopt;
    const std::vector<std::string>& params = call->params;
    const std::string flag = "boolean:false";
    // Today's dialect wraps the old three between two flags.
    const std::size_t first = params.size() == 5 ? 1 : 0;
    // Five parameters must begin and end with the flag; otherwise there must be exactly three.
    // This also keeps the three indexes below in range: 1 to 3 for five parameters, 0 to 2 for
    // three.
    if (params.size() == 5 ? params.front() != flag || params.back() != flag : params.size() != 3)
        return std::nullopt;
    const auto id = NumberParam(params[first]);
    const auto before = NumberParam(params[first + 1]);
    const auto count = NumberParam(params[first + 2]);
    if (!id || *id < 0 || !before || !count || *count < 0)
        return std::nullopt;
    ArchiveQuery query;
    query.params = static_cast<int>(params.size());
    query.blogId = std::to_string(*id);
    query.before = *before;
    // The count is capped while it still has 64 bits, so the cast to int cannot change its value.
    query.count = static_cast<int>(std::min<std::int64_t>(*count, 1000000));
    query.call = *call;
    return query;
}

std::string ArchiveReply(const Blog* blog, const ArchiveQuery& query) {
    std::vector<const Post*> posts;
    if (blog) {
        for (const Post* post : NewestFirst(*blog)) {
            // The comparison is strict, so a caller can pass the time of the last post it got and
            // not receive that post again.
            if (post->time < query.before && posts.size() < static_cast<std::size_t>(query.count))
                posts.push_back(post);
        }
    }
    std::ostringstream out;
    out << remoteReplyHead;
    // The blog's variable comes right after those of the posts: two posts are s0 and s1, and the
    // blog is s2. That is why the loop below runs up to and including posts.size().
    const std::string blogInfo = "s" + std::to_string(posts.size());
    // A null blog leaves posts empty, so blog is only dereferenced in here when there is one.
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
    std::string list;
    // Two posts give "s0,s1"; none give an empty list, and the callback is still written with
    // "[]".
    for (std::size_t i = 0; i < posts.size(); ++i)
        list += (i ? ",s" : "s") + std::to_string(i);
    out << RemoteCallback(query.call, "[" + list + "]");
    return out.str();
}

} // namespace fakelofter
