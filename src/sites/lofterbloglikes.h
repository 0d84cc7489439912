#pragma once

#include "model/jobevents.h"

#include <QString>

struct AppState;
struct ST_MORESETTINGS;
class JobWindow;

// What the user hears when the likes are asked of an address that names no blog.
QString LikesNeedABlogMessage();

// Lists the posts a blog liked, newest like first, through the interface, with their pictures:
// its albums need no call of their own. A blog whose likes are not public is told so.
void ListLofterBlogLikes(const QString& blogAddress, const ST_MORESETTINGS& settings,
                         AppState& state, JobWindow& window, ListEnd& end);
