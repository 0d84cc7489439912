#pragma once

#include "site.h"

#include <cstddef>
#include <optional>
#include <string>

namespace fakelofter {

// The phone app's interface that lists a blog's posts with their pictures:
// POST v2.0/blogHomePage.api with the form "method=getPostLists&offset=N&limit=N&blogdomain=D".

// What one call asks for.
struct PostListQuery {
    std::string blogName; // from the blogdomain "NAME.lofter.com"; empty for another domain
    std::size_t offset = 0;
    std::size_t limit = 200; // 1 to 200
};

// Reads the form body; nullopt when it is not a getPostLists call with a blogdomain and a
// readable offset. A missing or bad limit is the largest, as the service takes it.
std::optional<PostListQuery> ParsePostListCall(const std::string& body);

// The reply: meta.status 200 with the page of the blog's posts, newest first, and the next
// offset (-1 once the page reached the last post); for a null blog (none by that domain) the
// error 4200. Picture addresses are base + their path with the app's resizing queries, or on the
// stores the options name; signedIn as AppPost takes it.
std::string PostListReply(const std::string& base, const Blog* blog, const PostListQuery& query,
                          const ServeOptions& options, bool signedIn);

// A reply that carries an error status in its meta and no posts: 400 for a call that cannot be
// read, 4200 for an unknown blog, 500 for a failure of the service.
std::string PostListError(int status);

} // namespace fakelofter
