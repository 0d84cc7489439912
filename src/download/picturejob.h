#pragma once

#include <QString>

struct AppState;
struct ST_PERLISTRECORD;
struct ST_SAVEPARAM;
class JobWindow;

// Offers one picture of album albumIndex to the job list: decides the album folder on the
// album's first picture, names the picture by the run's save settings (params) and apart from
// every name the run has given in that folder (state.run.givenNames), and either appends it or, in
// the skip mode, stops the album at the picture the folder's record names (downState becomes
// DOWN_ALBUMDONE), or with state.run.nameKeptPictures names it and those after it as kept. The
// address is taken as given (sources normalise theirs first) and may hold a second address after CR
// LF. The description is the site's caption; it only ever becomes a name inside the album folder.
void AddPictureJob(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                   const QString& address, const QString& description, const QString& headerText,
                   int albumIndex);

// The folder the album's pictures go into: its own folder, named by the save settings, inside
// the run's folder (which ends with "/"), or the run's folder itself when that name is empty.
QString AlbumFolder(const QString& runFolder, const ST_SAVEPARAM& params,
                    const ST_PERLISTRECORD& album);

// Whether the name ends in ".jpeg", ".jpg", ".bmp", ".gif", ".png" or ".tif", in any case.
bool IsPictureExt(const QString& name);
