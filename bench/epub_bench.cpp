// One book of many chapters and pictures, as "生成电子书" writes it after a large download:
//   skylark_epubbench CHAPTERS PICTURES FOLDER
// writes the pictures into FOLDER, then times the book alone and prints, as JSON, its wall and
// CPU time, the process's peak memory before and after it, and the sizes.
#include "ebook/epubfile.h"
#include "picturebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The kernel keeps this as a high-water mark that never falls, so the difference between two calls
// shows just the growth beyond an earlier peak. Linux gives it in kilobytes, hence the name.
long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the CPU time of the whole process, all threads together, so work spread over several
// threads can exceed the wall time.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A picture of 60 to 240 KB, alternately JPEG and PNG, written a piece at a time.
qint64 WritePicture(const QString& path, int number) {
    const auto format =
        number % 2 ? fakelofter::PictureFormat::Png : fakelofter::PictureFormat::Jpeg;
    // The size follows from the number alone, so runs are comparable: picture 0 has 61440 bytes,
    // picture 1 has 61440 + 7919 = 69359, and the remainder keeps later ones below 240 KB.
    const std::uint64_t size = 60 * 1024 + std::uint64_t(number * 7919 % (180 * 1024));
    const fakelofter::PictureBytes bytes(format, size, std::uint64_t(number));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    std::string piece(64 * 1024, '\0');
    // The last piece is cut to what is left: 69359 bytes go out as 65536 and then 3823.
    for (std::uint64_t at = 0; at < size; at += piece.size()) {
        const std::size_t length = std::size_t(std::min<std::uint64_t>(piece.size(), size - at));
        bytes.copy(at, piece.data(), length);
        file.write(piece.data(), qint64(length));
    }
    return qint64(size);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: skylark_epubbench CHAPTERS PICTURES FOLDER\n");
        return 2;
    }
    const int chapters = std::atoi(argv[1]);
    const int pictures = std::atoi(argv[2]);
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    // Text that is no number reads as 0, so it is refused for the chapters but means a book
    // without pictures for the second argument.
    if (chapters <= 0 || pictures < 0 || !QDir().mkpath(folder.path()))
        return 2;

    Book book;
    book.title = QStringLiteral("长篇合集");
    book.creators = {QStringLiteral("作者")};
    book.identifier = QStringLiteral("lofter:collection:1");
    book.modified = QDateTime::currentDateTimeUtc();
    qint64 pictureBytes = 0;
    const QString paragraph = QString(200, QChar(u'字'));
    for (int chapter = 0; chapter < chapters; ++chapter) {
        BookChapter entry;
        entry.title = QStringLiteral("第%1章").arg(chapter + 1);
        entry.author = QStringLiteral("作者");
        // Milliseconds since 1970, one day later for each chapter.
        entry.publishTime = 1600000000000 + qint64(chapter) * 86400000;
        entry.address = QStringLiteral("https://author.lofter.com/post/1_%1").arg(chapter, 0, 16);
        for (int line = 0; line < 10; ++line)
            entry.pieces.append({paragraph});
        // The pictures spread evenly, each after the text.
        for (int picture = chapter * pictures / chapters;
             picture < (chapter + 1) * pictures / chapters; ++picture) {
            // A chapter's upper bound is the next one's lower bound, so no picture is skipped or
            // used twice: 10 pictures over 3 chapters are split as 0-2, 3-5 and 6-9.
            const QString path = folder.filePath(QStringLiteral("%1.img").arg(picture + 1));
            const qint64 size = WritePicture(path, picture);
            if (size < 0)
                return 1;
            pictureBytes += size;
            entry.pictures.append(path);
        }
        book.chapters.append(entry);
    }

    // Taken after the pictures are on disk, so their making stays out of both times. The peak
    // memory still includes it, which is why the value before the book is printed as well.
    const long rssBefore = PeakRssKb();
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    const QString path = folder.filePath(QStringLiteral("book.epub"));
    QString error;
    const bool written = WriteEpub(book, path, &error);
    const double wallS = double(wall.nsecsElapsed()) / 1e9;
    const double cpuS = CpuSeconds() - cpuBefore;
    // A failed book is reported too, with its error text, and the exit code then is 1.
    std::printf("{\"ok\": %s, \"error\": \"%s\", \"chapters\": %d, \"pictures\": %d, "
                "\"picture_bytes\": %lld, \"book_bytes\": %lld, \"wall_s\": %.3f, "
                "\"cpu_s\": %.3f, \"rss_before_kb\": %ld, \"rss_peak_kb\": %ld}\n",
                written ? "true" : "false", error.toUtf8().constData(), chapters, pictures,
                static_cast<long long>(pictureBytes),
                static_cast<long long>(QFileInfo(path).size()), wallS, cpuS, rssBefore,
                PeakRssKb());
    return written ? 0 : 1;
}
