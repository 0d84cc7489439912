// Cookie files: cookies.txt as any version or editor left it, and files exported by browsers.

#include "fuzzsupport.h"
#include "net/cookiejar.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The file's cookies, without the one added to make the program write it.
QList<QByteArray> CookieLines(const QByteArray& file, const QByteArray& added) {
    QList<QByteArray> lines;
    for (const QByteArray& line : file.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("# ") && !line.endsWith('\t' + added + "\t1"))
            lines.append(line);
    }
    std::ranges::sort(lines);
    return lines;
}

// Loads the folder's cookies.txt, then adds a cookie, which makes the jar write the file. The
// cookie's name differs each time, so no input can hold it already.
QByteArray LoadAndWrite(const QString& folder, QByteArray& added, QString& notice) {
    static int count = 0;
    added = "fuzzmarker" + QByteArray::number(++count);
    notice = LoadCookieJar(folder);
    AddCookie(added, "1", QStringLiteral("fuzz.invalid"), QStringLiteral("/"), QDateTime(), false,
              false);
    return ReadScratchFile(folder + QStringLiteral("cookies.txt"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray given = InputBytes(data, size);
    const QString first = ScratchFolder(QStringLiteral("first"));
    WriteScratchFile(first + QStringLiteral("cookies.txt"), given);
    QString notice;
    QByteArray added;
    const QByteArray written = LoadAndWrite(first, added, notice);

    // What the program wrote reads whole, and holds the same cookies when written again.
    const QString second = ScratchFolder(QStringLiteral("second"));
    WriteScratchFile(second + QStringLiteral("cookies.txt"), written);
    const QByteArray again = LoadAndWrite(second, added, notice);
    FUZZ_PROMISE(notice.isEmpty(), notice + u'\n' + QString::fromUtf8(written));
    FUZZ_PROMISE(CookieLines(again, added) == CookieLines(written, added),
                 QString::fromUtf8(written + "\nwritten again:\n" + again));

    // An exported file is read for this process only; each line that is no cookie is named.
    const QString exported = first + QStringLiteral("exported.txt");
    WriteScratchFile(exported, given);
    QStringList problems;
    ImportCookieFile(exported, problems);
    FUZZ_PROMISE(problems.size() <= given.count('\n') + 1, problems.join(u'\n'));
    return 0;
}
