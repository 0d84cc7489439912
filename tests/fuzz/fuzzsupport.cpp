/*
 * Turns the fuzzer's raw input into Qt bytes or text, and keeps scratch files in one folder per
 * process, named by its process id so that parallel runs stay apart. Subfolders are made on
 * request and are not emptied between inputs. A scratch folder or file that cannot be written ends
 * the run through the same call as a failed check.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString InputText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

namespace {

QString ProcessFolder() {
    // Kept to the end: the handler that removes the folder runs after static objects are gone.
    static const QString* const folder = [] {
        const QString base =
            QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const auto* path =
            new QString(QStringLiteral("%1/skylark-fuzz-%2/").arg(base).arg(getpid()));
        // Registered once, with the static's initialisation. std::abort runs no such handlers, so
        // the folder outlives a broken promise.
        std::atexit([] { QDir(*folder).removeRecursively(); });
        return path;
    }();
    return *folder;
}

} // namespace

QString ScratchFolder(const QString& name) {
    const QString folder = ProcessFolder() + name + u'/';
    if (!QDir().mkpath(folder))
        Broken("the scratch folder can be made", folder);
    return folder;
}

void WriteScratchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Broken("the scratch file can be written", path);
}

// A file that cannot be opened reads as empty.
QByteArray ReadScratchFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Broken(const char* promise, const QString& detail) {
    std::fprintf(stderr, "broken promise: %s\n%s\n", promise, qPrintable(detail));
    std::abort();
}
