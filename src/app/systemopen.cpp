/*
 * Checks that the path exists before handing it to the desktop, so a missing file and a refusal by
 * the system get different messages.
 */
#include "systemopen.h"

#include "settings/ui/messagebox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool OpenLocalPath(QWidget* parent, const QString& path) {
    if (!QFileInfo::exists(path)) {
        ShowMessage(parent, QStringLiteral("找不到“%1”，无法打开。").arg(path));
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ShowMessage(parent, QStringLiteral("系统无法打开“%1”。").arg(path));
        return false;
    }
    return true;
}
