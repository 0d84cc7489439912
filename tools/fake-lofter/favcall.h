#pragma once

#include "remotecall.h"
#include "site.h"

#include <cstddef>
#include <optional>
#include <string>

namespace fakelofter {

// The web's remote call that lists the signed-in user's likes:
// POST dwr/call/plaincall/PostBean.getFavTrackItem.dwr with c0-param0=number:COUNT and
// c0-param1=number:OFFSET.

struct FavQuery {
    std::size_t count = 0; // 1 to 100
    std::size_t offset = 0;
    RemoteCall call; // for the callback's ids
};

// Reads the body; nullopt when it is not a well formed call of that method.
std::optional<FavQuery> ParseFavCall(const std::string& body);

// The reply: the user's likes, newest first, from the offset, at most COUNT, as the script of
// objects the service sends. Each item holds its post (the fields of the app's post object, with
// null for caption, content, photoLinks and photoCaptions where it has none, and blogPageUrl)
// and the post its blogInfo, shared by the items of one blog.
std::string FavReply(const std::string& base, const Site& site, const Me& me,
                     const FavQuery& query);

} // namespace fakelofter
