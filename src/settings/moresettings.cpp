#include "settings/moresettings.h"

#include <QSettings>

namespace {

const QString fileName = QStringLiteral("skylark.ini");
const QString pageIntervalKey = QStringLiteral("download/pageIntervalMs");
const QString lowSpeedBytesKey = QStringLiteral("download/lowSpeedBytesPerSec");
const QString lowSpeedSecKey = QStringLiteral("download/lowSpeedSec");

// The value under key when it is a whole number from min to max; otherwise fallback.
int ReadNumber(const QSettings& file, const QString& key, int min, int max, int fallback) {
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
    return settings;
}

bool SaveMoreSettings(const ST_MORESETTINGS& settings, const QString& workFolder) {
    // QSettings writes a new file and renames it over the old one.
    QSettings file(workFolder + fileName, QSettings::IniFormat);
    file.setValue(pageIntervalKey, settings.pageIntervalMs);
    file.setValue(lowSpeedBytesKey, settings.lowSpeedBytesPerSec);
    file.setValue(lowSpeedSecKey, settings.lowSpeedSec);
    file.sync();
    return file.status() == QSettings::NoError;
}
