/*
 * Turns an album's post into a UTF-8 text file. WritePostTextFile makes the folder, gets the name
 * and the bytes from the other two functions, and commits through QSaveFile, so a failed write
 * leaves an earlier file untouched.
 */
#include "download/posttextfile.h"

#include "download/pathfit.h"
#include "model/albumlist.h"
#include "model/filename.h"
#include "net/urlparse.h"
#include "settings/softdata.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTimeZone>

QString PostTextFileName(const ST_SAVEPARAM& params, const ST_PERLISTRECORD& album) {
    if (params.albumFolderMode == 0)
        return QStringLiteral("帖子.txt");
    QString name = album.name;
    CleanFileName(name, 0, false);
    // "<album>.txt" beside it holds the pictures' original names when those are kept.
    const bool originalNames = params.options & OPT_ORIGNAMEFILE;
    // Here albums share a folder, so the album's name tells their files apart. The tail survives
    // the cut of a long name, which keeps this file distinct from the list of original names.
    return FitNameComponent(name,
                            originalNames ? QStringLiteral(" 帖子.txt") : QStringLiteral(".txt"));
}

QByteArray PostTextFileContent(const ST_PERLISTRECORD& album, bool* whole) {
    // A title's line breaks would start lines of their own.
    const QString title = (album.title.isEmpty() ? album.name : album.title).simplified();
    QStringList lines{QStringLiteral("标题：") + title};
    if (!album.author.isEmpty() || !album.authorBlog.isEmpty()) {
        const bool both = !album.author.isEmpty() && !album.authorBlog.isEmpty();
        // Author "Ann" with blog "ann1" gives "Ann（ann1）"; with only one of them known, the other
        // adds an empty string.
        lines << QStringLiteral("作者：") + album.author +
                     (both ? QStringLiteral("（%1）").arg(album.authorBlog) : album.authorBlog);
    }
    if (album.publishTime > 0) {
        // The service's calendar is China's.
        lines << QStringLiteral("发布时间：") +
                     QDateTime::fromMSecsSinceEpoch(album.publishTime, QTimeZone(8 * 3600))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    lines << QStringLiteral("地址：") + QString::fromLatin1(ParseUrl(album.pageUrl));
    if (album.text && !album.text->tags.isEmpty())
        lines << QStringLiteral("标签：") + album.text->tags.join(QStringLiteral("，"));
    // Set before the text is looked at, so an album without text reports whole.
    if (whole)
        *whole = true;
    if (album.text) {
        const QString text = PlainPostText(*album.text, whole);
        if (!text.isEmpty())
            lines << QString() << text;
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

bool WritePostTextFile(const QString& folder, const ST_SAVEPARAM& params,
                       const ST_PERLISTRECORD& album, bool* whole) {
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(QDir(folder).filePath(PostTextFileName(params, album)));
    // If the file does not open, the content is never built and whole keeps the caller's value.
    return file.open(QIODevice::WriteOnly) && file.write(PostTextFileContent(album, whole)) >= 0 &&
           file.commit();
}
