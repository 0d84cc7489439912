#include "settings/settingsfile.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QLatin1String settingsFileName("soft.dat");

// Returns whether the file could be read; a shorter file leaves the rest of the block zero.
bool ReadBlock(ST_SOFTDATA& data, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.read(reinterpret_cast<char*>(&data), SOFTDATA_SIZE) < 0) {
        data = ST_SOFTDATA{};
        return false;
    }
    return true;
}

void ApplyLimits(ST_DOWNPARAM& down) {
    if (down.threadCount < 1 || down.threadCount > 15)
        down.threadCount = 5;
    if (down.timeoutSec < 10)
        down.timeoutSec = 30;
}

void ApplyFirstRunDefaults(ST_SOFTDATA& data) {
    data.saveParams[7].options |= OPT_FIXORDER | OPT_YUPOOBIG;
    data.saveParams[8].nameBase = 1;
    data.saveParams[11].options |= OPT_FIXORDER;
    data.saveParams[16].options |= OPT_FIXORDER;
    SetFieldText(data.saveParams[17].filePrefix, QStringLiteral("?2) "));
    data.saveParams[SITE_LOFTER].options |= OPT_ORIGINALPIC;
}

} // namespace

void LoadSettings(ST_SOFTDATA& data, const QString& workFolder) {
    data = ST_SOFTDATA{};
    const bool fileRead = ReadBlock(data, workFolder + settingsFileName);
    for (ST_DOWNPARAM& down : data.downParams)
        ApplyLimits(down);
    if (!fileRead)
        ApplyFirstRunDefaults(data);
    SaveSettings(data, workFolder);
}

bool SaveSettings(const ST_SOFTDATA& data, const QString& workFolder) {
    QSaveFile file(workFolder + settingsFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile takes a short write (a full disk) for success: check it, and leave the
    // unfinished file for the destructor to discard.
    if (file.write(reinterpret_cast<const char*>(&data), SOFTDATA_SIZE) != SOFTDATA_SIZE)
        return false;
    return file.commit();
}
