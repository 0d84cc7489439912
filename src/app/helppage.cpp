/*
 * Finds the help page relative to the program's folder and opens it, or asks the user to
 * reinstall.
 */
#include "helppage.h"

#include "settings/ui/messagebox.h"
#include "systemopen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString HelpPagePath(const QString& programFolder) {
    const QDir folder(programFolder);
    // The first place that holds a file wins. From /opt/x/bin the second becomes
    // /opt/x/share/skylark/help.html.
    for (const char* place : {"help.html", "../share/skylark/help.html"}) {
        const QString path = QDir::cleanPath(folder.filePath(QLatin1String(place)));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void OpenHelpPage(QWidget* parent) {
    const QString path = HelpPagePath(QCoreApplication::applicationDirPath());
    if (path.isEmpty())
        ShowMessage(parent, QStringLiteral("找不到使用说明 help.html，请重新安装本程序。"));
    else
        OpenLocalPath(parent, path);
}
