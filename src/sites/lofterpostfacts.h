#pragma once

#include "model/albumlist.h"

#include <QString>

#include <optional>

// What a mobile theme's post page tells of its post that the web archive's listing does not:
// its type, its tags and its heat. nullopt for a page that holds no post view (the classic
// theme's). Pure: no network.
std::optional<PostFacts> LofterPostPageFacts(const QString& page);
