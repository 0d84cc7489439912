#pragma once

#include "appcall.h"

#include <string>

namespace fakelofter {

// The phone app's call for a blog's likes: POST v1.1/batchdata.api with the form
// "method=favorites&blogdomain=B.lofter.com&offset=N&limit=L&supportposttypes=...&
// postdigestnew=1&returnData=1".

// The reply, in the meta envelope: status 200 with items, each {"post":...} of the post's own
// blog, newest like first from the offset, at most L (1 to 50; missing or bad 20), and count, the
// blog's likes in all. 4030 without a response when the blog keeps its likes to itself, 4200 for
// an unknown blog, 400 for another method, no blogdomain or an unreadable offset.
std::string LikesReply(const AppRequest& request);

} // namespace fakelofter
