#include "download/fixformat.h"

#include "model/picjoblist.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>

namespace {

// The extension the first bytes show, or an empty text for an unknown format.
QString ExtensionOf(const std::array<uint8_t, 7>& b) {
    if (b[0] == 0xFF && b[1] == 0xD8)
        return QStringLiteral(".jpg");
    if (b[0] == 0x89 && b[1] == 0x50)
        return QStringLiteral(".png");
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return QStringLiteral(".gif");
    if (b[0] == 'B' && b[1] == 'M')
        return QStringLiteral(".bmp");
    const bool zeroLead = b[0] == 0 && b[1] == 0;
    if (zeroLead && b[3] == 0 && b[4] == 0 && (b[2] == 0x02 || b[2] == 0x10))
        return QStringLiteral(".tga");
    if (zeroLead && b[2] == 0x01 && b[3] == 0 && b[4] == 0x01)
        return QStringLiteral(".ico");
    if (zeroLead && b[2] == 0x02 && b[3] == 0 && b[4] == 0x01)
        return QStringLiteral(".cur");
    if ((b[0] == 'M' && b[1] == 'M') || (b[0] == 'I' && b[1] == 'I'))
        return QStringLiteral(".tiff");
    return {};
}

} // namespace

bool FixPictureFormat(QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    const qsizetype dot = path.lastIndexOf(u'.');
    // Every job name carries an extension; a dot that belongs to a folder is not one.
    if (dot < 0 || dot < path.lastIndexOf(u'/'))
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::array<uint8_t, 7> head{};
    file.read(reinterpret_cast<char*>(head.data()), qint64(head.size()));
    file.close();

    QString extension = ExtensionOf(head);
    if (extension.isEmpty())
        extension = path.mid(dot);
    const QString newPath = path.left(dot) + extension;
    if (newPath == path)
        return true;
    // QFile::rename refuses to replace an existing file, which keeps another picture safe.
    if (!QFile::rename(path, newPath))
        return false;
    path = newPath;
    return true;
}

void FixFormatStep(ST_PICJOBLIST& jobs) {
    for (QString& fileName : jobs.fileNames) {
        QString path = jobs.folder + fileName;
        FixPictureFormat(path);
        fileName = path.mid(path.lastIndexOf(u'/') + 1);
    }
}
