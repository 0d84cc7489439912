/*
 * Checks where the user's config folder lies, how it is made ready, and what takes its place when
 * it cannot be used. The fixture points HOME at a temporary folder and unsets XDG_CONFIG_HOME
 * before each test, so the lookups start from a known state. PrepareWorkFolder answers with an
 * empty text on success and with a sentence giving the reason otherwise. UserWorkFolder starts its
 * problem with that same sentence and still returns a path that can be written to.
 */
#include "settings/workfolder.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The permission bits of user, group and others, without Qt's "this user" copies.
QFile::Permissions ModeOf(const QString& path) {
    return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

// Leaves an empty file where a test needs something other than a folder. A failed ASSERT returns
// from this helper alone, so the calling test runs on, already marked as failed.
void MakeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// HOME and XDG_CONFIG_HOME as a test sets them, put back afterwards.
class UserFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedHome_ = qgetenv("HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one; the
        // optional keeps the two apart, so TearDown can unset it again.
        savedConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME")
                               ? std::optional(qgetenv("XDG_CONFIG_HOME"))
                               : std::nullopt;
        qputenv("HOME", QFile::encodeName(dir.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        qputenv("HOME", savedHome_);
        if (savedConfigHome_)
            qputenv("XDG_CONFIG_HOME", *savedConfigHome_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;

  private:
    QByteArray savedHome_;
    std::optional<QByteArray> savedConfigHome_;
};

// XDG_CONFIG_HOME counts only as an absolute path; otherwise the folder is below the home.
TEST_F(UserFoldersTest, TheConfigFolderFollowsAnAbsoluteXdgConfigHome) {
    const struct {
        const char* configHome; // nullptr: unset
        QString folder;
    } cases[] = {
        {nullptr, Path(".config/skylark/")},           {"", Path(".config/skylark/")},
        {"relative/config", Path(".config/skylark/")}, {"/srv/config", "/srv/config/skylark/"},
        {"/srv/config/", "/srv/config/skylark/"},
    };
    for (const auto& c : cases) {
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", c.configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(UserConfigFolder(), c.folder) << (c.configHome ? c.configHome : "(unset)");
    }
}

TEST_F(UserFoldersTest, AMissingFolderIsMadeWithTheFoldersAboveItForTheUserAlone) {
    const QString folder = Path("config/deeper/skylark/");
    ASSERT_TRUE(PrepareWorkFolder(folder).isEmpty());

    // Each level is checked because none of the three existed: the upper two could be left open to
    // others while the last one is private.
    for (const char* made : {"config", "config/deeper", "config/deeper/skylark"})
        EXPECT_EQ(ModeOf(Path(made)), kOwnerOnly) << made;
    EXPECT_TRUE(QFile(folder + "soft.dat").open(QIODevice::WriteOnly));
}

TEST_F(UserFoldersTest, AnExistingFolderKeepsItsMode) {
    const QString folder = Path("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The mode mkdir gives depends on the umask, so it is read here and compared afterwards
    // instead of being written out.
    const QFile::Permissions mode = ModeOf(folder);
    EXPECT_TRUE(PrepareWorkFolder(folder + "/").isEmpty());
    EXPECT_EQ(ModeOf(folder), mode);
}

TEST_F(UserFoldersTest, AFolderThatCannotBeUsedIsNamedWithWhy) {
    MakeFile(Path("taken"));
    const QString readOnly = Path("read-only");
    // The owner may list and enter this folder but not create anything in it, so it exists and
    // still has to be refused.
    ASSERT_TRUE(QDir().mkdir(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const struct {
        QString folder;
        QString why;
    } cases[] = {
        {Path("taken/"), "那里是一个文件，不是文件夹"},
        {Path("taken/skylark/"), "无法创建这个文件夹"},
        {readOnly + "/", "无法在其中写入文件"},
    };
    for (const auto& c : cases) {
        if (c.folder == readOnly + "/" && geteuid() == 0)
            continue; // root writes there all the same
        EXPECT_EQ(PrepareWorkFolder(c.folder),
                  QStringLiteral("无法使用文件夹 %1：%2。").arg(c.folder, c.why));
    }
    // The refused attempt must leave nothing behind. Hidden is named because isEmpty passes over
    // hidden entries by default.
    EXPECT_TRUE(QDir(readOnly).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The program still runs, on a folder of its own for this run that nobody else can read, and
// says so; nothing goes to the folder it was started from.
TEST_F(UserFoldersTest, AnUnusableConfigFolderGivesAPrivateFolderForThisRunAndSaysSo) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
    WorkFolder folder = UserWorkFolder();
    EXPECT_EQ(folder.path, Path("config/skylark/"));
    EXPECT_TRUE(folder.problem.isEmpty());

    // A plain file in the place of the config folder keeps skylark/ from being created below it,
    // for root as well.
    MakeFile(Path("blocked"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("blocked")));
    folder = UserWorkFolder();

    EXPECT_FALSE(folder.path.startsWith(dir.path()));
    EXPECT_NE(folder.path, StartFolder());
    EXPECT_TRUE(folder.path.endsWith(u'/'));
    EXPECT_EQ(ModeOf(folder.path), kOwnerOnly);
    EXPECT_TRUE(QFile(folder.path + "soft.dat").open(QIODevice::WriteOnly));
    // Only the start is compared, because the text goes on to name the folder used instead, whose
    // path is not known beforehand.
    EXPECT_TRUE(folder.problem.startsWith(
        QStringLiteral("无法使用文件夹 %1：无法创建这个文件夹。").arg(Path("blocked/skylark/"))))
        << folder.problem.toStdString();
    // cleanPath drops the trailing slash, so this holds whether the text names the folder with it
    // or without it.
    EXPECT_TRUE(folder.problem.contains(QDir::cleanPath(folder.path)))
        << folder.problem.toStdString();
}

} // namespace
