/*
 * Reads an EPUB's zip entries into memory for tests to inspect, and runs the external epubcheck
 * tool on a book, returning what it complains of as text.
 */
#include "support/epubbook.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

QByteArray EpubEntries::entry(const QString& name) const {
    // names and bytes run in parallel, so the position of a name is that of its content. An
    // unknown name gives an empty array.
    const qsizetype at = names.indexOf(name);
    return at < 0 ? QByteArray() : bytes[at];
}

EpubEntries ReadEpub(const QString& path) {
    EpubEntries read;
    // ZIP_CHECKCONS makes opening fail on an inconsistent archive, which then reads as having no
    // entries.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    if (!zip)
        return read;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(index), 0, &stat);
        // An EPUB has to begin with its mimetype entry, stored uncompressed, so the first entry's
        // method is noted.
        if (index == 0)
            read.firstStored = stat.comp_method == ZIP_CM_STORE;
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        if (zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0)) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
        read.names.append(QString::fromUtf8(stat.name));
        read.bytes.append(bytes);
    }
    zip_close(zip);
    return read;
}

QString EpubCheckFindings(const QString& path) {
    const QString epubcheck = QStandardPaths::findExecutable(QStringLiteral("epubcheck"));
    if (epubcheck.isEmpty())
        return QStringLiteral("epubcheck is not installed (scripts/setup.sh installs it)");
    QProcess check;
    // Both output streams are merged, so findings are seen whichever one they are printed to.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("java"), {QStringLiteral("-jar"), epubcheck, path});
    // Waits up to two minutes, and is also false when java could not be started.
    if (!check.waitForFinished(120000))
        return QStringLiteral("epubcheck did not finish");
    const QString output = QString::fromUtf8(check.readAll());
    QStringList findings;
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARNING")) ||
            line.startsWith(QLatin1String("FATAL")))
            findings.append(line);
    }
    // A failed run without a recognised line, such as java rejecting the jar, reports its whole
    // output instead.
    if (findings.isEmpty() && check.exitCode() != 0)
        findings.append(output);
    return findings.join(u'\n');
}
