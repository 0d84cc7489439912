#pragma once

#include "appcall.h"

#include <string>

namespace fakelofter {

// The phone app's call for one post: POST oldapi/post/detail.api with the form
// "targetblogid=BLOG&postid=POST", the blog's id and the post's (PostId) in decimal.

// The reply, in the meta envelope: status 200 with the post as response.posts[0].post; 4404
// when an id is not a number or names no post, 4403 for a private post.
std::string DetailReply(const AppRequest& request);

} // namespace fakelofter
