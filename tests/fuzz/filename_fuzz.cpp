// File and folder names made from titles, descriptions and addresses.

#include "download/pathfit.h"
#include "fuzzsupport.h"
#include "model/filename.h"

#include <algorithm>

namespace {

// Rejects control characters below 0x20, DEL and the range 0x7F to 0x9F, and the nine characters
// that separate paths or are refused in Windows names; a space passes here.
bool IsNameChar(QChar c) {
    static const QString separators = QStringLiteral("\\/:*?\"<>|");
    const char16_t unit = c.unicode();
    return unit >= 0x20 && !(unit >= 0x7F && unit <= 0x9F) && !separators.contains(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString title = InputText(data, size);
    QString name = title;
    CleanFileName(name, 7, true);
    FUZZ_PROMISE(std::ranges::all_of(name, IsNameChar), name);
    FUZZ_PROMISE(!name.isEmpty() && name.size() < 1000, title.left(300));
    FUZZ_PROMISE(!name.startsWith(u'.') && !name.endsWith(u'.') && name == name.trimmed(), name);

    const QString file = FitNameComponent(name, QStringLiteral(".jpg"));
    // The limit counts UTF-8 bytes, not QString units: "深" is one unit but three bytes.
    FUZZ_PROMISE(file.toUtf8().size() <= NAME_MAX_BYTES && file.endsWith(QStringLiteral(".jpg")),
                 file);
    // A cut between the two halves of a surrogate pair would leave text that is not valid UTF-16.
    FUZZ_PROMISE(file.isValidUtf16(), file);

    const QString folder = FittedFolder(name);
    // One slash, at the end: the name may not open a second folder level.
    FUZZ_PROMISE(folder.endsWith(u'/') && folder.count(u'/') == 1, folder);
    FUZZ_PROMISE(folder.toUtf8().size() <= NAME_MAX_BYTES + 1 && folder.isValidUtf16(), folder);

    // A folder that leaves the name a few bytes of the path's limit.
    const QString deep = u'/' + QStringLiteral("深").repeated(1360) + u'/';
    // The folder takes 4082 bytes in UTF-8: 1360 characters of three bytes and two slashes.
    const QString inFolder = FitNameInFolder(deep, name, QStringLiteral(".jpg"));
    FUZZ_PROMISE(inFolder.isValidUtf16() && inFolder.endsWith(QStringLiteral(".jpg")), inFolder);
    return 0;
}
