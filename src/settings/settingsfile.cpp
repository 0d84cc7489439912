#include "settings/settingsfile.h"

#include "settings/downlimits.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QLatin1String settingsFileName("soft.dat");
const QLatin1String backupSuffix(".bak");

void ApplyFirstRunDefaults(ST_SOFTDATA& data) {
    data = ST_SOFTDATA{};
    for (ST_DOWNPARAM& down : data.downParams) {
        down.threadCount = THREADS_DEFAULT;
        down.timeoutSec = TIMEOUT_DEFAULT_SEC;
    }
    data.saveParams[7].options = OPT_FIXORDER | OPT_YUPOOBIG;
    data.saveParams[8].nameBase = 1;
    data.saveParams[11].options = OPT_FIXORDER;
    data.saveParams[16].options = OPT_FIXORDER;
    SetFieldText(data.saveParams[17].filePrefix, QStringLiteral("?2) "));
    data.saveParams[SITE_LOFTER].options = OPT_ORIGINALPIC;
}

bool ReadBlock(ST_SOFTDATA& data, const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) &&
           file.read(reinterpret_cast<char*>(&data), SOFTDATA_SIZE) == SOFTDATA_SIZE;
}

// Replaces an earlier backup; QFile::copy streams the bytes and shows no half-written copy.
bool BackUp(const QString& fileName) {
    const QString backupName = fileName + backupSuffix;
    QFile::remove(backupName);
    return QFile::copy(fileName, backupName);
}

const QString backedUpNotice =
    QStringLiteral("设置文件 soft.dat 已损坏，原文件已保存为 soft.dat.bak，已恢复为默认设置。");
const QString notBackedUpNotice = QStringLiteral(
    "设置文件 soft.dat 已损坏，且无法另存为 soft.dat.bak，已恢复为默认设置。原文件暂未改动，"
    "但程序下次保存设置时会覆盖它，如需保留请先移走。");
const QString unreadableNotice =
    QStringLiteral("无法读取设置文件 soft.dat（它不是文件，或没有读取权限），"
                   "本次使用默认设置，soft.dat 未被改动。");

QString LimitsNotice(const QStringList& changes) {
    return QStringLiteral("设置文件 soft.dat 中的下载参数超出范围，已改正：%1。")
        .arg(changes.join(QStringLiteral("；")));
}

} // namespace

QString LoadSettings(ST_SOFTDATA& data, const QString& workFolder) {
    const QString fileName = workFolder + settingsFileName;
    const QFileInfo file(fileName);
    ApplyFirstRunDefaults(data);
    if (file.exists() && !file.isFile())
        return unreadableNotice;
    // An empty file holds nothing to keep: it starts afresh like a missing one.
    if (!file.exists() || file.size() == 0) {
        SaveSettings(data, workFolder);
        return QString();
    }
    // The size tells a damaged file; its bytes are never read, only copied.
    if (file.size() != SOFTDATA_SIZE) {
        if (!BackUp(fileName))
            return notBackedUpNotice;
        SaveSettings(data, workFolder);
        return backedUpNotice;
    }
    if (!ReadBlock(data, fileName)) {
        ApplyFirstRunDefaults(data);
        return unreadableNotice;
    }
    const QStringList changes = ApplyDownLimits(data);
    SaveSettings(data, workFolder);
    return changes.isEmpty() ? QString() : LimitsNotice(changes);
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
