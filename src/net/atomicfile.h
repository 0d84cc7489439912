#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writes the bytes under a temporary name in the target's folder and renames that over the
// target, so the target is either untouched or complete. mode is the new file's permission
// (the umask applies). Returns 0, or the system error number of the failing step.
int WriteFileAtomically(const QString& path, const QByteArray& bytes, mode_t mode);

// A file written piece by piece as a body arrives, which appears under its name only when it
// is whole (commit). Until then it has no name where the system allows it, so a process that
// is killed leaves nothing behind; elsewhere it has a short hidden temporary name.
class StreamingFile {
  public:
    explicit StreamingFile(const QString& path, mode_t mode = 0666);
    ~StreamingFile(); // discards what was not committed
    StreamingFile(const StreamingFile&) = delete;
    StreamingFile& operator=(const StreamingFile&) = delete;

    // The system error number of the first failing step, 0 while all went well.
    int error() const { return error_; }
    bool write(const char* bytes, qsizetype length);
    // Puts the file under its name, replacing what was there; false (error() tells) on failure.
    bool commit();

  private:
    void discard();

    QByteArray target_;
    QByteArray temporary_; // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
};
