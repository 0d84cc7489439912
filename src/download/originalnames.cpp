/*
 * Adds one line per call and keeps no file open between pictures.
 */
#include "download/originalnames.h"

#include <QFile>
#include <QStringEncoder>

void AppendOriginalName(const QString& filePath, const QString& description, bool firstPicture) {
    QFile file(filePath);
    // ExistingOnly makes a later picture's open fail when the file is gone, so no file starts
    // without its byte-order mark.
    const QIODevice::OpenMode mode =
        firstPicture ? QIODevice::WriteOnly | QIODevice::Truncate
                     : QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly;
    if (!file.open(mode))
        return;
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    if (firstPicture)
        file.write("\xFF\xFE", 2);
    file.write(encoder.encode(description + QStringLiteral("\r\n")));
}
