#include "download/folderpath.h"

#include "model/jobwindow.h"

#include <QDir>
#include <QFileInfo>

bool EnsureFolderPath(QString& path, JobWindow& window) {
    path = path.trimmed();
    if (!path.endsWith(u'/'))
        path += u'/';
    // The root of an absolute path is there already; levels start behind it.
    qsizetype start = path.startsWith(u'/') ? 1 : 0;
    for (qsizetype slash = path.indexOf(u'/', start); slash >= 0;
         slash = path.indexOf(u'/', start)) {
        const QString level = path.left(slash);
        QDir().mkdir(level);
        // Only a folder will do: with a file of that name in the way, nothing could be saved.
        if (!QFileInfo(level).isDir()) {
            window.messageBox(level);
            return false;
        }
        start = slash + 1;
    }
    return true;
}

void MakeRunFolder(const QString& folder, QStringList& made) {
    if (QFileInfo::exists(folder))
        return;
    const QString above = QFileInfo(QDir::cleanPath(folder)).path();
    if (above != QDir::cleanPath(folder))
        MakeRunFolder(above, made);
    if (QDir().mkdir(folder))
        made.append(folder);
}

void RemoveEmptyFolders(const QStringList& made) {
    // rmdir takes only an empty folder, whatever reached it meanwhile.
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        QDir().rmdir(*folder);
}
