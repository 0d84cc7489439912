#include "download/picturejob.h"

#include "download/filetimes.h"
#include "download/folderpath.h"
#include "download/namingescapes.h"
#include "download/originalnames.h"
#include "download/pathfit.h"
#include "download/recordfiles.h"
#include "model/filename.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "sites/pictureaddress.h"
#include "state/appstate.h"

#include <QDateTime>

#include <algorithm>

namespace {

// A name made in a folder keeps folder and name within this many characters together, as the
// program always has; the file system's limits are kept on top of that.
constexpr qsizetype PATH_LENGTH_LIMIT = 250;

QString BaseName(const ST_SAVEPARAM& params, const ST_PERLISTRECORD& album, const QString& url,
                 const QString& description, int count) {
    const QString sequence = QString::number(count + 1);
    switch (params.nameBase) {
    case 0: {
        QString name = description;
        CleanFileName(name, 0, false);
        return name.isEmpty() ? album.name : name;
    }
    case 2: {
        const qsizetype slash = url.lastIndexOf(u'/');
        return slash > 0 ? url.mid(slash + 1) : sequence;
    }
    default:
        return sequence;
    }
}

// Appends the album's own folder to the job list's folder, creates it and reads its record.
void EnterAlbumFolder(AppState& state, const ST_SAVEPARAM& params, const ST_PERLISTRECORD& album) {
    ST_PICJOBLIST& jobs = state.run.picJobs;
    jobs.folder = AlbumFolder(jobs.folder, params, album);
    // A folder that cannot be made shows later, when nothing can be saved into it.
    MakeRunFolder(jobs.folder, state.run.madeFolders);
    SetFolderTimes(jobs.folder, QDateTime::currentSecsSinceEpoch());
    state.run.recordedUrl = ReadDownloadRecord(jobs.folder);
}

// Where the folder leaves the name not one character, only the file system's limits apply: an
// empty stem would make a hidden ".jpg" of the picture and numbered names of those after it.
QString CutToFolderLimit(const QString& name, const QString& folder) {
    qsizetype keep = PATH_LENGTH_LIMIT - folder.size();
    // Half a surrogate pair is no character.
    if (keep > 0 && keep < name.size() && name[keep - 1].isHighSurrogate())
        --keep;
    return keep > 0 ? name.left(keep) : name;
}

// A video that a listing offers keeps its own kind of file; the stem loses it when it ends in
// it, as a picture's stem loses its extension.
QString VideoExtension(const QString& address) {
    const QString path = address.section(u'?', 0, 0);
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return {};
    static const QString extensions[] = {
        QStringLiteral(".mp4"),  QStringLiteral(".m4v"), QStringLiteral(".mov"),
        QStringLiteral(".webm"), QStringLiteral(".flv"),
    };
    const QString extension = path.mid(dot).toLower();
    return std::find(std::begin(extensions), std::end(extensions), extension) !=
                   std::end(extensions)
               ? extension
               : QString();
}

QString TakeExtension(QString& name, const QString& address) {
    if (!IsPictureExt(name)) {
        const QString video = VideoExtension(address);
        if (video.isEmpty())
            return QStringLiteral(".jpg");
        if (name.endsWith(video, Qt::CaseInsensitive))
            name.chop(video.size());
        return video;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = name.mid(dot);
    name.truncate(dot);
    return extension;
}

// The refused picture is the one the last run into this folder started with: everything from
// it on is already on disk.
// A record written without the originals option, or before a host moved, names the same picture.
bool IsRecorded(const AppState& state, const QString& url, bool originalPictures) {
    const QString recorded = NormalPictureAddress(state.run.recordedUrl, originalPictures);
    // No record means nothing is known to be on disk, even for an empty address.
    return !recorded.isEmpty() && url == recorded;
}

// The cleaned name's file name in the job list's folder, numbered "(1)", "(2)"... while the run
// has given that name there already.
QString UnusedFileName(const AppState& state, const QString& name, const QString& address) {
    const QString& folder = state.run.picJobs.folder;
    QString stem = CutToFolderLimit(name, folder);
    const QString extension = TakeExtension(stem, address);
    // The counter goes before the extension of the whole uncut name, so abc.jpg becomes
    // abc.jpg(1).jpg; it is kept whole when a long name is cut to fit.
    QString fileName = FitNameInFolder(folder, stem, extension);
    for (uint counter = 1; state.run.givenNames.contains(folder, fileName); ++counter)
        fileName = FitNameInFolder(folder, name, QStringLiteral("(%1)").arg(counter) + extension);
    return fileName;
}

} // namespace

QString AlbumFolder(const QString& runFolder, const ST_SAVEPARAM& params,
                    const ST_PERLISTRECORD& album) {
    QString name = params.albumFolderMode == 0 ? album.name : QString();
    name = FieldText(params.albumPrefix) + name + FieldText(params.albumSuffix);
    ReplaceFolderEscapes(name, album);
    CleanFileName(name, 0, false);
    return name.isEmpty() ? runFolder : runFolder + FitNameComponent(name) + u'/';
}

void AddPictureJob(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                   const QString& address, const QString& description, const QString& headerText,
                   int albumIndex) {
    const ST_PERLISTRECORD& album = state.listed.albumList.at(albumIndex);
    ST_PICJOBLIST& jobs = state.run.picJobs;
    const int count = jobs.offered();

    QString name = FieldText(params.filePrefix) +
                   BaseName(params, album, address, description, count) +
                   FieldText(params.fileSuffix);
    ReplaceFileEscapes(name, state, album, count + 1);
    ReplaceList(name, FieldText(params.replaceFrom), FieldText(params.replaceTo));
    CleanFileName(name, CLEAN_FALLBACK_TIME, true);

    if (count == 0)
        EnterAlbumFolder(state, params, album);
    const QString fileName = UnusedFileName(state, name, address);

    if (!jobs.keptFileNames.isEmpty() ||
        ((params.options & OPT_SKIPDOWNLOADED) &&
         IsRecorded(state, address, params.options & OPT_ORIGINALPIC))) {
        if (state.run.nameKeptPictures) {
            jobs.keptFileNames.append(fileName);
            state.run.givenNames.add(jobs.folder, fileName);
            return;
        }
        // Only a running album ends here; a stop the window asked for stays.
        uint8_t running = DOWN_RUNNING;
        state.run.downState.compare_exchange_strong(running, DOWN_ALBUMDONE);
        return;
    }

    jobs.append(address, fileName, headerText);
    state.run.givenNames.add(jobs.folder, fileName);
    window.picturesFound(albumIndex, jobs.count());

    if (params.options & OPT_ORIGNAMEFILE) {
        AppendOriginalName(jobs.folder + FitNameComponent(album.name, QStringLiteral(".txt")),
                           description, jobs.count() == 1);
    }
}

bool IsPictureExt(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    static const QString extensions[] = {
        QStringLiteral(".jpeg"), QStringLiteral(".jpg"), QStringLiteral(".bmp"),
        QStringLiteral(".gif"),  QStringLiteral(".png"), QStringLiteral(".tif"),
    };
    const QString extension = name.mid(dot).toLower();
    return std::find(std::begin(extensions), std::end(extensions), extension) !=
           std::end(extensions);
}
