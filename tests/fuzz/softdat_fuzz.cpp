// soft.dat as any version, or any damage, left it. The block is fixed in size: a shorter input
// is padded with zero bytes, so that the fuzzer varies what the fields hold.

#include "fuzzsupport.h"
#include "settings/downlimits.h"
#include "settings/recentlists.h"
#include "settings/settingsfile.h"
#include "settings/softdata.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray file = InputBytes(data, std::min<size_t>(size, SOFTDATA_SIZE));
    file.append(SOFTDATA_SIZE - file.size(), '\0');
    const QString folder = ScratchFolder(QStringLiteral("settings"));
    WriteScratchFile(folder + QStringLiteral("soft.dat"), file);

    ST_SOFTDATA read;
    const QString notice = LoadSettings(read, folder);
    FUZZ_PROMISE(ApplyDownLimits(read).isEmpty(), notice);
    for (const int list : {RECENT_URLS, RECENT_PATHS}) {
        for (const QString& entry : RecentEntries(read, list))
            FUZZ_PROMISE(!entry.isEmpty(), entry);
    }
    for (const ST_SAVEPARAM& save : read.saveParams) {
        for (const auto* field : {&save.filePrefix, &save.fileSuffix, &save.replaceFrom,
                                  &save.replaceTo, &save.albumPrefix, &save.albumSuffix})
            FUZZ_PROMISE(FieldText(*field).size() <= SAVE_TEXT_UNITS, FieldText(*field));
    }

    // The file written back is what is read again, with nothing left to correct.
    const QByteArray written = ReadScratchFile(folder + QStringLiteral("soft.dat"));
    FUZZ_PROMISE(written.size() == SOFTDATA_SIZE &&
                     std::memcmp(written.constData(), &read, SOFTDATA_SIZE) == 0,
                 notice);
    ST_SOFTDATA again;
    FUZZ_PROMISE(LoadSettings(again, folder).isEmpty(), notice);
    return 0;
}
