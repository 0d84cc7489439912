#pragma once

#include "model/posttext.h"

#include <QString>

#include <optional>

// What a post page says beside its pictures, for albums whose listing gave no text: the classic
// theme's content area without the date link and the title heading, or a mobile page's post
// view. nullopt for a theme that shows the post in no part known to hold it; a text not whole for
// a mobile page whose data cannot be read. pictureCount is the number of pictures read from the
// page; title, the post's, which the text does not repeat. Pure: no network.
std::optional<PostText> LofterPostPageText(const QString& page, int pictureCount,
                                           const QString& title);
