/*
 * Checks that picture files get the extension their first bytes call for, on real files in a
 * temporary folder. SignatureTest writes one file per case and compares the returned success, the
 * path FixPictureFormat changes in place and the folder's listing; plain tests cover a taken name
 * and a missing file. The last test runs FixFormatStep over a job list, whose names must agree
 * with the disk afterwards.
 */
#include "download/fixformat.h"

#include "model/picjoblist.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class FixFormatTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Sorted by name, so that lists can be compared whole; a file left over under its old name
    // would show as an extra entry.
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString folder;
};

struct SignatureCase {
    const char* label;
    QString name;
    QByteArray head;
    QString expected;
};

// GoogleTest finds this overload through the type's namespace and prints the label in place of the
// raw bytes of the case.
void PrintTo(const SignatureCase& c, std::ostream* out) {
    *out << c.label;
}

class SignatureTest : public FixFormatTest, public testing::WithParamInterface<SignatureCase> {};

TEST_P(SignatureTest, renamesToTheExtensionTheContentShows) {
    const SignatureCase& c = GetParam();
    write(c.name, c.head);
    QString path = folder + c.name;

    // True is expected even where the name stays as it is, as for unknown or empty content; the
    // tests below expect false for a missing file and for a new name that is taken.
    EXPECT_TRUE(FixPictureFormat(path));
    EXPECT_EQ(path, folder + c.expected);
    EXPECT_EQ(files(), QStringList({c.expected}));
}

// Takes numbers so that zero bytes survive: a QByteArray made from a plain string literal would
// end at the first zero.
QByteArray Bytes(std::initializer_list<uint8_t> bytes) {
    QByteArray result;
    for (uint8_t b : bytes)
        result += char(b);
    return result;
}

// The tgaFromThreeBytes and cur cases both start with 0, 0, 2; only the fifth byte, 1 for cur and
// absent for tga, sets them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTest,
    testing::Values(SignatureCase{"jpeg", "a.png", Bytes({0xFF, 0xD8, 0xFF, 0xE0}), "a.jpg"},
                    SignatureCase{"jpegUpperCaseExtension", "a.JPG", Bytes({0xFF, 0xD8}), "a.jpg"},
                    SignatureCase{"png", "cat.jpg", Bytes({0x89, 0x50, 0x4E, 0x47}), "cat.png"},
                    SignatureCase{"gif", "a.jpg", QByteArray("GIF89a"), "a.gif"},
                    SignatureCase{"bmp", "x.gif", QByteArray("BM\x36\x10"), "x.bmp"},
                    // Missing bytes of a short file count as zero.
                    SignatureCase{"tgaFromThreeBytes", "x.jpg", Bytes({0, 0, 2}), "x.tga"},
                    SignatureCase{"tgaSixteen", "x.jpg", Bytes({0, 0, 0x10, 0, 0, 9}), "x.tga"},
                    SignatureCase{"ico", "x.jpg", Bytes({0, 0, 1, 0, 1}), "x.ico"},
                    SignatureCase{"cur", "x.jpg", Bytes({0, 0, 2, 0, 1}), "x.cur"},
                    SignatureCase{"tiffMotorola", "x.jpg", QByteArray("MM\0*", 4), "x.tiff"},
                    SignatureCase{"tiffIntel", "x.jpg", QByteArray("II*\0", 4), "x.tiff"},
                    SignatureCase{"unknownKeepsItsName", "x.webp", QByteArray("RIFF...."),
                                  "x.webp"},
                    SignatureCase{"emptyKeepsItsName", "x.jpg", QByteArray(), "x.jpg"},
                    SignatureCase{"alreadyRight", "x.gif", QByteArray("GIF87a"), "x.gif"},
                    SignatureCase{"lastDotOnly", "a.b.jpg", Bytes({0x89, 0x50}), "a.b.png"}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return info.param.label; });

TEST_F(FixFormatTest, anotherFileOfTheNewNameIsNeverReplaced) {
    write("a.jpg", Bytes({0x89, 0x50, 0x4E, 0x47}));
    write("a.png", "other picture");
    QString path = folder + "a.jpg";

    EXPECT_FALSE(FixPictureFormat(path));
    EXPECT_EQ(path, folder + "a.jpg");
    QFile other(folder + "a.png");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "other picture");
}

TEST_F(FixFormatTest, missingFileIsLeftAlone) {
    QString path = folder + "gone.jpg";
    EXPECT_FALSE(FixPictureFormat(path));
    EXPECT_EQ(path, folder + "gone.jpg");
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(FixFormatTest, stepKeepsFileNamesInStepWithTheDisk) {
    ST_PICJOBLIST jobs;
    jobs.folder = folder;
    for (const char* name : {"cat.jpg", "gone.jpg", "dog.gif", "b.jpg"})
        jobs.append("u", name, "");
    write("cat.jpg", Bytes({0x89, 0x50}));
    write("dog.gif", "GIF89a");
    write("b.jpg", QByteArray("BM"));
    // b.jpg holds BMP content, but its new name b.bmp is already taken, so both the file and its
    // entry in fileNames keep the old name.
    write("b.bmp", "taken");

    FixFormatStep(jobs);
    EXPECT_EQ(jobs.fileNames, QStringList({"cat.png", "gone.jpg", "dog.gif", "b.jpg"}));
    EXPECT_EQ(files(), QStringList({"b.bmp", "b.jpg", "cat.png", "dog.gif"}));
}

} // namespace
