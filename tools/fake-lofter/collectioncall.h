#pragma once

#include "appcall.h"

#include <string>

namespace fakelofter {

// The phone app's call for a collection: POST v1.1/postCollection.api with the form
// "method=getCollectionDetail&collectionid=ID&offset=N&limit=L&order=0".

// The reply, in the meta envelope: status 200 with the collection (id, name, description, tags,
// postCount), its blog's blogInfo, and as items its posts in its order from the offset, at most
// L (1 to 50, missing or bad 50); a private post is the item {"post":null}. 4404 for an id that
// is not a number or names no collection, 400 for another method or an unreadable offset.
std::string CollectionReply(const AppRequest& request);

} // namespace fakelofter
