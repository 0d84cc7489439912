/*
 * Keeps the ST_MORESETTINGS values in an INI file through QSettings and picks the base address for
 * interface calls. Loading starts from the struct's own defaults and lets a stored value replace
 * one only when it parses and lies in range. Saving writes the fields as they are, without a
 * check, so a bad number is caught at the next load. Both directions go through the same key
 * constants, and nothing is remembered between calls.
 */
#include "settings/moresettings.h"

#include <QSettings>

namespace {

const QString fileName = QStringLiteral("skylark.ini");
// QSettings takes the part before the slash as the section, so this is pageIntervalMs under
// [download]. Changing a key's text drops the value users have already stored.
const QString pageIntervalKey = QStringLiteral("download/pageIntervalMs");
const QString lowSpeedBytesKey = QStringLiteral("download/lowSpeedBytesPerSec");
const QString lowSpeedSecKey = QStringLiteral("download/lowSpeedSec");
const QString listSourceKey = QStringLiteral("list/source");
const QString apiIntervalKey = QStringLiteral("list/apiIntervalMs");
const QString apiBaseKey = QStringLiteral("list/apiBase");
const QString videosKey = QStringLiteral("download/videos");
const QString oneAlbumKey = QStringLiteral("download/oneAlbumAtATime");
const QString gridColumnsKey = QStringLiteral("grid/columns");
const QString readPauseKey = QStringLiteral("download/pauseAfterRead");
const QString saveTextKey = QStringLiteral("download/saveText");
const QString makeBookKey = QStringLiteral("download/epub");
const QString limitRateKey = QStringLiteral("download/limitRateKBps");

// The value under key when it is a whole number from min to max; otherwise fallback.
int ReadNumber(const QSettings& file, const QString& key, int min, int max, int fallback) {
    // ok stays false for an absent key as well as for text that is no number. A number out of
    // range is not clamped: a page interval of 700000 gives the fallback of 3000, not the limit of
    // 600000.
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    return ok && value >= min && value <= max ? value : fallback;
}

} // namespace

ST_MORESETTINGS LoadMoreSettings(const QString& workFolder) {
    const QSettings file(workFolder + fileName, QSettings::IniFormat);
    ST_MORESETTINGS settings;
    settings.pageIntervalMs =
        ReadNumber(file, pageIntervalKey, 0, PAGE_INTERVAL_MAX_SEC * 1000, settings.pageIntervalMs);
    // 0 bytes a second turns the check off; a time of 0 would fail every transfer at once.
    settings.lowSpeedBytesPerSec =
        ReadNumber(file, lowSpeedBytesKey, 0, LOW_SPEED_BYTES_MAX, settings.lowSpeedBytesPerSec);
    settings.lowSpeedSec =
        ReadNumber(file, lowSpeedSecKey, 1, LOW_SPEED_SEC_MAX, settings.lowSpeedSec);
    // The range check relies on the LIST_SOURCE_ numbers being consecutive, with AUTO lowest and
    // APP highest.
    settings.listSource =
        ReadNumber(file, listSourceKey, LIST_SOURCE_AUTO, LIST_SOURCE_APP, settings.listSource);
    settings.apiIntervalMs =
        ReadNumber(file, apiIntervalKey, 0, API_INTERVAL_MAX_SEC * 1000, settings.apiIntervalMs);
    const QString apiBase = file.value(apiBaseKey).toString().trimmed();
    if (!apiBase.isEmpty())
        settings.apiBase = apiBase;
    // Flags are stored as 0 or 1. The fallbacks of the flags are written out here, so they must be
    // kept equal to the struct's initializers; pauseAfterRead is the one that defaults to 1.
    settings.downloadVideos = ReadNumber(file, videosKey, 0, 1, 0) == 1;
    settings.oneAlbumAtATime = ReadNumber(file, oneAlbumKey, 0, 1, 0) == 1;
    settings.pauseAfterRead = ReadNumber(file, readPauseKey, 0, 1, 1) == 1;
    settings.limitRateKBps = ReadNumber(file, limitRateKey, 0, LIMIT_RATE_MAX_KBPS, 0);
    settings.saveText = ReadNumber(file, saveTextKey, 0, 1, 0) == 1;
    settings.makeBook = ReadNumber(file, makeBookKey, 0, 1, 0) == 1;
    // 15 is four bits set, one for each optional column: 5 (binary 0101) shows the first and the
    // third.
    settings.gridColumns = ReadNumber(file, gridColumnsKey, 0, 15, 0);
    return settings;
}

bool SaveMoreSettings(const ST_MORESETTINGS& settings, const QString& workFolder) {
    // QSettings writes a new file and renames it over the old one.
    QSettings file(workFolder + fileName, QSettings::IniFormat);
    file.setValue(pageIntervalKey, settings.pageIntervalMs);
    file.setValue(lowSpeedBytesKey, settings.lowSpeedBytesPerSec);
    file.setValue(lowSpeedSecKey, settings.lowSpeedSec);
    file.setValue(listSourceKey, settings.listSource);
    file.setValue(apiIntervalKey, settings.apiIntervalMs);
    file.setValue(apiBaseKey, settings.apiBase);
    // A bool would be written as "true" or "false", which ReadNumber cannot parse; as an int it
    // reads back.
    file.setValue(videosKey, int(settings.downloadVideos));
    file.setValue(oneAlbumKey, int(settings.oneAlbumAtATime));
    file.setValue(readPauseKey, int(settings.pauseAfterRead));
    file.setValue(limitRateKey, settings.limitRateKBps);
    file.setValue(saveTextKey, int(settings.saveText));
    file.setValue(makeBookKey, int(settings.makeBook));
    file.setValue(gridColumnsKey, settings.gridColumns);
    // Writes now instead of in the destructor, so that status() can report a failure.
    file.sync();
    return file.status() == QSettings::NoError;
}

QString AppInterfaceBase(const ST_MORESETTINGS& settings) {
    // A variable that is unset, empty or all blanks leaves the setting in force.
    const QString overridden = qEnvironmentVariable("SKYLARK_LOFTER_API").trimmed();
    QString base = overridden.isEmpty() ? settings.apiBase : overridden;
    // Takes off every trailing slash, not just one; the stored setting itself is not changed.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}
