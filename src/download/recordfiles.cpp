#include "download/recordfiles.h"

#include "model/codepages.h"
#include "model/picjoblist.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

// Written under a temporary name and renamed at the end, so a crash or a full disk never
// leaves a cut file under the real name.
bool WriteWhole(const QString& filePath, const QByteArray& bytes) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

bool WriteDownloadList(const ST_PICJOBLIST& jobs, const QString& filePath) {
    QByteArray bytes;
    for (const QString& url : jobs.urls)
        bytes += WideToGbk(url) + "\r\n";
    return WriteWhole(filePath, bytes);
}

bool WriteFailedList(const QString& folder, const QStringList& addresses) {
    const QString path = folder + QString::fromUtf8(FAILED_LIST_NAME);
    if (addresses.isEmpty())
        return !QFile::exists(path) || QFile::remove(path);
    return WriteWhole(path,
                      (addresses.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void WriteDownloadRecord(const QString& address, const QString& folder) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    WriteWhole(folder + QLatin1StringView(RECORD_FILE_NAME), encoder.encode(address));
}

QString ReadDownloadRecord(const QString& folder) {
    QFile file(folder + QLatin1StringView(RECORD_FILE_NAME));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Read in pieces up to the first line feed, so that whatever follows it is never loaded.
    QString text;
    QByteArray pending;
    for (;;) {
        const QByteArray piece = file.read(1024);
        if (piece.isEmpty())
            break;
        pending += piece;
        qsizetype used = 0;
        for (; used + 1 < pending.size(); used += 2) {
            const auto unit = char16_t(uint8_t(pending[used]) | uint8_t(pending[used + 1]) << 8);
            if (unit == u'\n')
                return text;
            text += QChar(unit);
        }
        pending.remove(0, used);
    }
    return file.error() == QFileDevice::NoError ? text : QString();
}
