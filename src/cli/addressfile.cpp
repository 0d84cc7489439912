/*
 * Reads address lists for the command line and removes repeats from them. Reading appends to the
 * caller's list, and only after the whole file has been decoded, so a failure leaves the list
 * unchanged.
 */
#include "addressfile.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace {

// Far beyond any list of addresses a user keeps: a larger file is a mistake.
constexpr qint64 ADDRESS_FILE_LIMIT = qint64(64) << 20;

} // namespace

bool ReadAddressFile(const QString& path, QStringList& addresses, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the input file %1").arg(path);
        return false;
    }
    if (file.size() > ADDRESS_FILE_LIMIT) {
        error = QStringLiteral("the input file %1 is larger than 64 MB").arg(path);
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    // Meaningful only after the conversion to QString above, which is what actually runs the
    // decoder.
    if (utf8.hasError()) {
        error = QStringLiteral("the input file %1 is not UTF-8 text").arg(path);
        return false;
    }
    for (const QString& line : text.split(u'\n')) {
        const QString address = line.trimmed();
        // The test sees the trimmed line, so an indented "#" also starts a comment.
        if (!address.isEmpty() && !address.startsWith(u'#'))
            addresses.append(address);
    }
    return true;
}

QStringList WithoutRepeats(const QStringList& addresses, int& repeated) {
    QStringList once;
    QSet<QString> seen;
    for (const QString& address : addresses) {
        if (!seen.contains(address)) {
            seen.insert(address);
            once.append(address);
        }
    }
    // For a, b, a the result is a, b, and repeated is 3 - 2 = 1.
    repeated = int(addresses.size() - once.size());
    return once;
}
