#include "download/filetimes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void StampOpened(const QString& path, int openFlags, int64_t time) {
    if (time <= 0)
        return;
    // No O_CREAT: only an entry that exists gets a time.
    const int fd = ::open(QFile::encodeName(path).constData(), openFlags | O_CLOEXEC);
    if (fd < 0)
        return;
    const timespec times[2] = {{time_t(time), 0}, {time_t(time), 0}};
    ::futimens(fd, times);
    ::close(fd);
}

} // namespace

void SetFileTimes(const QString& filePath, int64_t time) {
    // Opened for writing as any change to the file is: a folder of that name, or a file this
    // user may not change, is left alone.
    StampOpened(filePath, O_RDWR, time);
}

void SetFolderTimes(const QString& folderPath, int64_t time) {
    StampOpened(folderPath, O_RDONLY | O_DIRECTORY, time);
}
