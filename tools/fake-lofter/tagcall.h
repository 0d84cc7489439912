#pragma once

#include "appcall.h"

#include <string>

namespace fakelofter {

// The phone app's call for a tag's posts: POST newapi/tagPosts.json with the form
// "tag=T&type=new&offset=N&recentDay=0&range=0&protectedFlag=0&postTypes=&postYm=yyyyMM&
// firstpermalink=&style=0"; only tag, type, offset and postYm change the reply.

// The reply, in the code envelope: code 0 with a page of the site's tagPageSize items from the
// offset and the next offset (-1 at the end). The posts are those of every blog whose tags hold
// the tag exactly, within the month postYm names (in China time, UTC+8; unless the site's
// tagIgnoresMonth), in the type's order, cut after the site's tagCap. "new" (also a missing or
// unknown type) lists the newest first; "date", "week", "month" and "total" list the posts with
// the most pictures first, the newest first among those of as many. A private post is an item
// whose postData is {"postView":null}. Code 400 for a missing tag, an unreadable offset or a
// postYm that is not a month.
std::string TagReply(const AppRequest& request);

} // namespace fakelofter
