#pragma once

#include "remotecall.h"
#include "site.h"

#include <optional>
#include <string>

namespace fakelofter {

// What one call of ArchiveBean.getArchivePostByTime asks for. The service speaks one of two
// dialects: today's five parameters (false, blog id, boundary, count, false) or the old three
// (blog id, boundary, count).
struct ArchiveQuery {
    int params = 5; // the dialect: 5 or 3
    std::string blogId;
    std::int64_t before = 0; // only posts strictly older, in milliseconds
    int count = 0;           // at most this many
    RemoteCall call;         // for the callback's ids
};

// Reads the remote-call body (lines of key=value, CR LF or LF); nullopt when it is not a well
// formed call of that method in either dialect.
std::optional<ArchiveQuery> ParseArchiveCall(const std::string& body);

// The reply to a call: the blog's posts that the query selects, newest first, as the script of
// property assignments the service sends. A null blog (unknown id) gives a reply without posts.
std::string ArchiveReply(const Blog* blog, const ArchiveQuery& query);

} // namespace fakelofter
