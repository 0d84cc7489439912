/*
 * Picks the folder the program's own files go in and makes it ready. A build-time switch selects
 * the current directory, taken as it is, or the user's configuration folder, which is created
 * where missing and tested by a real write. If that fails, a temporary folder stands in. Problems
 * travel as text for the user, and an empty text means the folder can be used.
 */
#include "settings/workfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Folders the program makes for itself hold cookies and sign-ins: for the user alone.
bool MakeFolders(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    // Parents come first because mkdir makes a single level; the root is its own parent, which
    // stops the recursion.
    const QString parent = info.absolutePath();
    return (parent == folder || MakeFolders(parent)) &&
           QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Asks the file system itself: permissions alone do not tell a read-only mount, and root may
// write where the permissions say no.
bool CanWriteIn(const QString& folder) {
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".probe-XXXXXX"));
    return probe.open();
}

} // namespace

bool UsesUserConfigFolder() {
    return SKYLARK_INSTALL_LAYOUT;
}

WorkFolder CurrentWorkFolder() {
    if (UsesUserConfigFolder())
        return UserWorkFolder();
    return {StartFolder(), {}};
}

WorkFolder UserWorkFolder() {
    const QString folder = UserConfigFolder();
    const QString problem = PrepareWorkFolder(folder);
    if (problem.isEmpty())
        return {folder, {}};
    // Static, so later calls get the same folder and it is removed when the process ends, not when
    // this function returns.
    static QTemporaryDir standIn(QDir::tempPath() + QStringLiteral("/skylark-XXXXXX"));
    if (!standIn.isValid())
        return {folder, problem + QStringLiteral("设置、Cookie 和登录信息都不会保存。")};
    return {WithSlash(standIn.path()),
            problem + QStringLiteral("本次运行使用默认设置，设置、Cookie 和登录信息暂存在 %1，"
                                     "程序结束时删除。")
                          .arg(standIn.path())};
}

QString UserConfigFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return WithSlash(QDir::cleanPath(base)) + QStringLiteral("skylark/");
}

QString PrepareWorkFolder(const QString& folder) {
    // MakeFolders relies on the trailing slash being gone: the absolutePath() of "/a/b/" is
    // "/a/b", which would be made as the parent, and the second mkdir would then fail.
    const QString path = QDir::cleanPath(folder);
    QString reason;
    if (QFileInfo(path).isFile())
        reason = QStringLiteral("那里是一个文件，不是文件夹");
    else if (!MakeFolders(path))
        reason = QStringLiteral("无法创建这个文件夹");
    else if (!CanWriteIn(path))
        reason = QStringLiteral("无法在其中写入文件");
    else
        return {};
    return QStringLiteral("无法使用文件夹 %1：%2。").arg(WithSlash(path), reason);
}

QString StartFolder() {
    return WithSlash(QDir::currentPath());
}
