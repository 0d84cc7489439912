/*
 * Builds one icon from every file in the :/icons resource folder.
 */
#include "appicon.h"

#include <QDir>

QIcon AppIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}
