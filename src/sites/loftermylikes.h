#pragma once

#include "model/jobevents.h"

#include <QString>

struct AppState;
struct ST_MORESETTINGS;
class JobWindow;

// Lists the posts the signed-in user liked, newest like first, through the web's remote call
// behind the like page at likesAddress, with their pictures. Without a sign-in the user is told
// how to sign in.
void ListLofterMyLikes(const QString& likesAddress, const ST_MORESETTINGS& settings,
                       AppState& state, JobWindow& window, ListEnd& end);
