#include "net/atomicfile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A short hidden name: the target's own name may already use the whole 255 bytes.
QByteArray TemporaryName(const QByteArray& target) {
    static std::atomic<unsigned> counter;
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + ".skylark-" + QByteArray::number(getpid()) + '-' +
           QByteArray::number(counter++) + ".tmp";
}

int WriteAll(int fd, const char* bytes, qsizetype length) {
    for (qsizetype done = 0; done < length;) {
        const ssize_t n = ::write(fd, bytes + done, size_t(length - done));
        if (n < 0 && errno != EINTR)
            return errno;
        if (n > 0)
            done += n;
    }
    return 0;
}

// A new file under a temporary name beside the target; -1 with errno when none can be made.
int OpenTemporary(const QByteArray& target, mode_t mode, QByteArray& temporary) {
    int fd;
    do {
        temporary = TemporaryName(target);
        fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EEXIST);
    return fd;
}

// Gives an unnamed file a temporary name beside the target; 0 or the system error number.
int LinkUnnamed(int fd, const QByteArray& target, QByteArray& temporary) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (;;) {
        temporary = TemporaryName(target);
        if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(),
                   AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) {
            temporary.clear();
            return errno;
        }
    }
}

QByteArray FolderOf(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

} // namespace

int WriteFileAtomically(const QString& path, const QByteArray& bytes, mode_t mode) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = OpenTemporary(target, mode, temporary);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, bytes.constData(), bytes.size());
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.constData());
    return error;
}

StreamingFile::StreamingFile(const QString& path, mode_t mode)
    : target_(QFile::encodeName(path)) {
    fd_ = open(FolderOf(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Not every file system has unnamed files.
    if (fd_ < 0)
        fd_ = OpenTemporary(target_, mode, temporary_);
    if (fd_ < 0)
        error_ = errno;
}

StreamingFile::~StreamingFile() {
    discard();
}

bool StreamingFile::write(const char* bytes, qsizetype length) {
    if (error_ == 0)
        error_ = WriteAll(fd_, bytes, length);
    return error_ == 0;
}

bool StreamingFile::commit() {
    // An unnamed file gets a temporary name first: a link cannot replace an existing file.
    if (error_ == 0 && temporary_.isEmpty())
        error_ = LinkUnnamed(fd_, target_, temporary_);
    if (error_ == 0 && close(fd_) != 0)
        error_ = errno;
    fd_ = -1;
    if (error_ == 0 && rename(temporary_.constData(), target_.constData()) != 0)
        error_ = errno;
    if (error_ != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void StreamingFile::discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        unlink(temporary_.constData());
    temporary_.clear();
}
