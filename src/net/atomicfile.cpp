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

int WriteAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return errno;
        if (n > 0)
            done += n;
    }
    return 0;
}

} // namespace

int WriteFileAtomically(const QString& path, const QByteArray& bytes, mode_t mode) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd;
    do {
        temporary = TemporaryName(target);
        fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, bytes);
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.constData());
    return error;
}
