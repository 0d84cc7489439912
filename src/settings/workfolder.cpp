#include "settings/workfolder.h"

#include <QDir>

QString CurrentWorkFolder() {
    QString folder = QDir::currentPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
