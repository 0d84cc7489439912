/*
 * Settles the work folder and tells of a problem with it on stderr.
 */
#include "cliworkfolder.h"

#include "settings/workfolder.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>

std::optional<QString> OpenWorkFolder(const GlobalOptions& options) {
    QTextStream err(stderr);
    if (options.workFolder.isEmpty()) {
        const WorkFolder folder = CurrentWorkFolder();
        // A problem here is told but the path is still returned; only a folder named by the user
        // can end in nullopt.
        if (!folder.problem.isEmpty())
            err << "skylark-cli: " << folder.problem << '\n';
        return folder.path;
    }
    // In /home/u, "data/../w" becomes "/home/u/w/".
    QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(options.workFolder));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString problem = PrepareWorkFolder(folder);
    if (problem.isEmpty())
        return folder;
    err << "skylark-cli: " << problem << '\n';
    return std::nullopt;
}
