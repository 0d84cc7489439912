#include "settings/moresettings.h"

#include <QSettings>

namespace {

const QString fileName = QStringLiteral("skylark.ini");
const QString pageIntervalKey = QStringLiteral("download/pageIntervalMs");

} // namespace

ST_MORESETTINGS LoadMoreSettings(const QString& workFolder) {
    const QSettings file(workFolder + fileName, QSettings::IniFormat);
    ST_MORESETTINGS settings;
    bool ok = false;
    const int interval = file.value(pageIntervalKey).toInt(&ok);
    if (ok && interval >= 0 && interval <= PAGE_INTERVAL_MAX_SEC * 1000)
        settings.pageIntervalMs = interval;
    return settings;
}

bool SaveMoreSettings(const ST_MORESETTINGS& settings, const QString& workFolder) {
    // QSettings writes a new file and renames it over the old one.
    QSettings file(workFolder + fileName, QSettings::IniFormat);
    file.setValue(pageIntervalKey, settings.pageIntervalMs);
    file.sync();
    return file.status() == QSettings::NoError;
}
