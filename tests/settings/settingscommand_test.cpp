/*
 * Runs the command-line program as a separate process and checks its exit code, its output and the
 * files it leaves. The SettingsCommandTest fixture gives each test its own start folder, where
 * soft.dat is created, damaged or edited before the "settings" verb prints what was loaded.
 * Further tests cover options that change a single run, help for the verbs, and --work-folder,
 * which moves the program's files elsewhere.
 */
#include "settings/softdata.h"
#include "support/qstringprinter.h"
#include "support/runcli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The whole output of "settings" in order, so a new, renamed or moved line has to be entered here
// too. Lines with an empty value keep the blank after the colon.
const QStringList firstRunLines = {"threadCount: 5",
                                   "timeoutSec: 30",
                                   "minSizeK: 0",
                                   "maxSizeK: 0",
                                   "options: 0x0200",
                                   "nameBase: 0",
                                   "albumFolderMode: 0",
                                   "filePrefix: ",
                                   "fileSuffix: ",
                                   "replaceFrom: ",
                                   "replaceTo: ",
                                   "albumPrefix: ",
                                   "albumSuffix: ",
                                   "pageIntervalMs: 3000",
                                   "apiIntervalMs: 0",
                                   "pauseAfterRead: 1",
                                   "limitRateKBps: 0",
                                   "saveText: 0",
                                   "epub: 0",
                                   "recentUrls[0]: ",
                                   "recentUrls[1]: ",
                                   "recentUrls[2]: ",
                                   "recentUrls[3]: ",
                                   "recentUrls[4]: ",
                                   "recentPaths[0]: ",
                                   "recentPaths[1]: ",
                                   "recentPaths[2]: ",
                                   "recentPaths[3]: ",
                                   "recentPaths[4]: "};

class SettingsCommandTest : public ::testing::Test {
  protected:
    // The command's standard output, one entry per line; its standard error goes to err.
    QStringList Run() {
        // The temporary folder is where the command starts, so it looks for soft.dat there and not
        // in the real settings.
        const CliRun run = RunCli({QStringLiteral("settings")}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        err = QString::fromUtf8(run.err);
        // The output ends with a line break, which would otherwise add an empty last entry and
        // spoil the comparison with firstRunLines.
        return QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    }

    // Gives a QFile that is not yet open: enough to ask for the size, but a test must open it
    // before reading or writing.
    QFile SettingsFile() const { return QFile(dir.filePath("soft.dat")); }

    QTemporaryDir dir;
    QString err;
};

TEST_F(SettingsCommandTest, FirstRunCreatesTheFileAndPrintsDefaults) {
    EXPECT_EQ(Run(), firstRunLines);
    // The file is the ST_SOFTDATA block as it lies in memory, so this number changes whenever the
    // struct's layout does.
    EXPECT_EQ(SettingsFile().size(), 19808);
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(SettingsCommandTest, DamagedFileIsToldOnceAndKeptAsBak) {
    // 100 bytes is far from the 19808 of a whole block, so the size alone shows that the file is
    // damaged.
    const QByteArray damaged(100, '\x7f');
    {
        // The inner block closes the file, and so flushes it, before the command starts.
        QFile file = SettingsFile();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    EXPECT_EQ(Run(), firstRunLines);
    EXPECT_EQ(err, QStringLiteral("skylark-cli: 设置文件 soft.dat 已损坏，原文件已保存为 "
                                  "soft.dat.bak，已恢复为默认设置。\n"));
    QFile backup(dir.filePath("soft.dat.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup must hold the old bytes exactly, while soft.dat is again a full block of
    // defaults.
    EXPECT_EQ(backup.readAll(), damaged);
    EXPECT_EQ(SettingsFile().size(), 19808);
}

TEST_F(SettingsCommandTest, EditedFileIsBroughtWithinLimitsToldAndPrinted) {
    // All the other sites' records are zero and so out of range as well, yet the message expected
    // below names only the thread count set here for LOFTER.
    ST_SOFTDATA data{};
    data.downParams[SITE_LOFTER].threadCount = 0;
    data.downParams[SITE_LOFTER].timeoutSec = 45;
    data.saveParams[SITE_LOFTER].options = OPT_FIXFORMAT | OPT_SKIPDOWNLOADED;
    SetFieldText(data.saveParams[SITE_LOFTER].filePrefix, QStringLiteral("云雀_"));
    SetFieldText(data.recentPaths[1], QStringLiteral("/home/用户/图片/"));
    {
        QFile file = SettingsFile();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(&data), sizeof data);
    }

    const QStringList lines = Run();

    EXPECT_EQ(err, QStringLiteral("skylark-cli: 设置文件 soft.dat 中的下载参数超出范围，已改正："
                                  "线程数 0 → 5（应为 1~15）。\n"));
    EXPECT_TRUE(lines.contains("threadCount: 5"));
    EXPECT_TRUE(lines.contains("timeoutSec: 45"));
    // Options are printed as four hexadecimal digits; 0x0041 is the two flags set above, which
    // shows that mending the thread count left the save settings alone.
    EXPECT_TRUE(lines.contains("options: 0x0041"));
    EXPECT_TRUE(lines.contains(QStringLiteral("filePrefix: 云雀_")));
    EXPECT_TRUE(lines.contains(QStringLiteral("recentPaths[1]: /home/用户/图片/")));
    QFile file = SettingsFile();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the file back to show that the correction was saved and not merely printed.
    ST_SOFTDATA saved;
    ASSERT_EQ(file.read(reinterpret_cast<char*>(&saved), sizeof saved), qint64(sizeof saved));
    EXPECT_EQ(saved.downParams[SITE_LOFTER].threadCount, 5);
}

// "--help" after any verb is the verb's help, never an argument.
// 0, negative and huge limits are none; a limit that is no number is a malformed command line.
TEST_F(SettingsCommandTest, TheRunsRateLimitReadPauseAndSaveTextComeFromTheCommandLine) {
    // An exit code of 2 marks a malformed command line; those cases have no limit line to look
    // for.
    const struct {
        QStringList args;
        int exitCode;
        const char* limitLine;
    } cases[] = {
        {{"--limit-rate", "2000"}, 0, "limitRateKBps: 2000"},
        {{"--limit-rate", "0"}, 0, "limitRateKBps: 0"},
        {{"--limit-rate", "-5"}, 0, "limitRateKBps: 0"},
        {{"--limit-rate", "99999999999"}, 0, "limitRateKBps: 0"},
        {{"--limit-rate", "fast"}, 2, nullptr},
        {{"--limit-rate"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The verb follows the case's arguments, so after a bare "--limit-rate" the word
        // "settings" stands where the number should be, and the run has to fail.
        const CliRun run =
            RunCli(c.args + QStringList{"settings", "--no-read-pause", "--save-text"}, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (!c.limitLine) {
            // The error must name the option at fault, not just report a failure.
            EXPECT_TRUE(run.err.contains("--limit-rate")) << run.err.toStdString();
            continue;
        }
        const QStringList lines = QString::fromUtf8(run.out).split('\n');
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.limitLine))) << run.out.toStdString();
        // The defaults are 1 for the pause and 0 for saving text, so both lines show that the
        // switches took effect.
        EXPECT_TRUE(lines.contains("pauseAfterRead: 0")) << run.out.toStdString();
        EXPECT_TRUE(lines.contains("saveText: 1")) << run.out.toStdString();
    }
}

TEST(VerbHelp, EveryVerbAnswersHelp) {
    QTemporaryDir dir;
    for (const char* verb : {"settings", "fetch", "list", "download"}) {
        const CliRun run = RunCli({verb, "--help"}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << verb;
        EXPECT_TRUE(run.out.startsWith("usage: skylark-cli " + QByteArray(verb))) << verb;
    }
    // Asking for help must not load settings, since a first load would create soft.dat.
    EXPECT_FALSE(QFile::exists(dir.filePath("soft.dat")));
}

// --work-folder puts the program's files in the folder it names, made for the user alone, and
// nothing in the folder the command starts from; a folder that cannot be used ends the run
// before anything is read or written.
TEST(WorkFolderOption, TheChosenFolderHoldsTheFilesAndAnUnusableOneEndsTheRun) {
    QTemporaryDir dir;
    const QString start = dir.filePath("start");
    ASSERT_TRUE(QDir().mkdir(start));

    // The path is relative and is resolved from the start folder, giving "chosen/folder" beside
    // it. Neither level exists yet, so the command has to make both.
    const CliRun chosen = RunCli({"settings", "--work-folder", "../chosen/folder"}, start);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath("chosen/folder/soft.dat")).size(), 19808);
    // Qt also reports what the current user may do as separate flags; the mask drops these and
    // leaves the owner, group and other bits to compare.
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(dir.filePath("chosen/folder")).permissions() & everyone,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString taken = dir.filePath("taken");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(taken).open(QIODevice::WriteOnly));
    // The option is tried both before and after the verb. For "list" and "fetch" the folder must
    // be refused before the address matters.
    const QStringList commands[] = {
        {"--work-folder", taken, "settings"},
        {"list", "http://127.0.0.1:9/", "--work-folder", taken},
        {"fetch", "http://127.0.0.1:9/", "--work-folder", taken},
    };
    for (const QStringList& args : commands) {
        const CliRun run = RunCli(args, start);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err),
                  QStringLiteral("skylark-cli: 无法使用文件夹 %1/：那里是一个文件，不是文件夹。\n")
                      .arg(taken));
    }
    // Hidden entries are counted too, so any file the four runs had dropped in the start folder
    // would fail this.
    EXPECT_TRUE(QDir(start).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
