// Profile files the user or an older version wrote: the extension settings and skylark.ini.

#include "fuzzsupport.h"
#include "settings/extsettings.h"
#include "settings/ini.h"
#include "settings/moresettings.h"

namespace {

// Compares field by field: a setting added to the struct has to be added here too, or its loss
// between saving and loading goes unnoticed.
bool Same(const ST_MORESETTINGS& one, const ST_MORESETTINGS& other) {
    return one.pageIntervalMs == other.pageIntervalMs &&
           one.lowSpeedBytesPerSec == other.lowSpeedBytesPerSec &&
           one.lowSpeedSec == other.lowSpeedSec && one.listSource == other.listSource &&
           one.apiIntervalMs == other.apiIntervalMs && one.apiBase == other.apiBase &&
           one.downloadVideos == other.downloadVideos &&
           one.oneAlbumAtATime == other.oneAlbumAtATime &&
           one.pauseAfterRead == other.pauseAfterRead && one.limitRateKBps == other.limitRateKBps &&
           one.saveText == other.saveText && one.makeBook == other.makeBook &&
           one.gridColumns == other.gridColumns;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = InputBytes(data, size);
    const QString given = ScratchFolder(QStringLiteral("given"));
    // The same bytes go under both names, so one input exercises both readers.
    WriteScratchFile(given + QStringLiteral("下载器扩展设置.ini"), file);
    WriteScratchFile(given + QStringLiteral("skylark.ini"), file);

    ST_EXTSETTINGS ext;
    LoadExtSettings(ext, given);
    const CIni ini(given + QStringLiteral("skylark.ini"));
    // The results are dropped: these calls have only to get through whatever the file holds.
    ini.GetString(QStringLiteral("download"), QStringLiteral("epub"), QString());
    ini.GetInt(QStringLiteral("list"), QStringLiteral("source"), 0);

    // What was read stays within its limits, and is what is read again once saved.
    const ST_MORESETTINGS read = LoadMoreSettings(given);
    // The bound is given in seconds and the field in milliseconds, hence the factor of 1000.
    FUZZ_PROMISE(read.pageIntervalMs >= 0 && read.pageIntervalMs <= PAGE_INTERVAL_MAX_SEC * 1000,
                 QString::number(read.pageIntervalMs));
    FUZZ_PROMISE(read.lowSpeedSec >= 1 && read.lowSpeedSec <= LOW_SPEED_SEC_MAX,
                 QString::number(read.lowSpeedSec));
    // Both ends are allowed: 0 and 15 pass, -1 and 16 break the promise.
    FUZZ_PROMISE(read.gridColumns >= 0 && read.gridColumns <= 15,
                 QString::number(read.gridColumns));
    const QString saved = ScratchFolder(QStringLiteral("saved"));
    // The folder still holds what the previous input saved, so the values compared next match only
    // if this save replaced them.
    FUZZ_PROMISE(SaveMoreSettings(read, saved), saved);
    FUZZ_PROMISE(Same(LoadMoreSettings(saved), read), read.apiBase);
    return 0;
}
