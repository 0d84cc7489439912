/*
 * Checks the files written beside downloaded pictures, byte by byte. WriteDownloadList puts each
 * address on a line of its own in GBK; WriteDownloadRecord keeps a single address in pic.zel as
 * UTF-16LE, which ReadDownloadRecord reads back. The tests work in a temporary folder and either
 * inspect the raw bytes written or plant raw bytes to be read.
 */
#include "download/recordfiles.h"

#include "model/picjoblist.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class RecordFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // File names are appended directly to folder, hence the closing slash.
        folder = dir.path() + "/";
    }

    // The marker keeps a file that cannot be opened apart from an empty one.
    QByteArray read(const QString& name) const {
        QFile file(folder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Hidden files are listed too, so a leftover temporary file would show up.
    QStringList entries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(RecordFilesTest, downloadListIsGbkWithCrLfPerAddress) {
    ST_PICJOBLIST jobs;
    jobs.append("http://h/1.jpg", "1.jpg", "");
    jobs.append("http://h/图.jpg", "2.jpg", "");
    jobs.append("http://h/a.jpg\r\nhttp://h/b.jpg", "3.jpg", "");
    // Longer than the new list, so any old bytes left at the end would break the comparison.
    write("相册.lst", "old content that is longer than the new one......................");

    EXPECT_TRUE(WriteDownloadList(jobs, folder + "相册.lst"));
    EXPECT_EQ(read("相册.lst"), QByteArray("http://h/1.jpg\r\n"
                                           "http://h/\xCD\xBC.jpg\r\n"
                                           "http://h/a.jpg\r\nhttp://h/b.jpg\r\n"));
    EXPECT_EQ(entries(), QStringList({"相册.lst"}));
}

TEST_F(RecordFilesTest, downloadListIntoAMissingFolderFails) {
    ST_PICJOBLIST jobs;
    jobs.append("http://h/1.jpg", "1.jpg", "");
    EXPECT_FALSE(WriteDownloadList(jobs, folder + "missing/a.lst"));
}

TEST_F(RecordFilesTest, recordIsTheBareAddressInUtf16Le) {
    WriteDownloadRecord("http://h/图.jpg", folder);
    // 14 characters at two bytes each give 28, with no byte order mark or line end. The length is
    // spelled out because the text contains zero bytes; 图 is U+56FE, stored low byte first as FE
    // 56.
    EXPECT_EQ(read("pic.zel"), QByteArray("h\0t\0t\0p\0:\0/\0/\0h\0/\0\xFE\x56.\0j\0p\0g\0", 28));
    EXPECT_EQ(ReadDownloadRecord(folder), "http://h/图.jpg");
}

TEST_F(RecordFilesTest, newRecordReplacesTheOldOneWhole) {
    WriteDownloadRecord("http://h/a-very-long-old-address.jpg", folder);
    WriteDownloadRecord("http://h/n.jpg", folder);
    EXPECT_EQ(ReadDownloadRecord(folder), "http://h/n.jpg");
    EXPECT_EQ(entries(), QStringList({"pic.zel"}));
}

struct ReadCase {
    const char* label;
    QByteArray bytes;
    QString expected;
};

// GoogleTest finds this overload by argument lookup and prints the label in place of the raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.label;
}

class ReadRecordTest : public RecordFilesTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRecordTest, readsUpToTheFirstLineFeed) {
    write("pic.zel", GetParam().bytes);
    EXPECT_EQ(ReadDownloadRecord(folder), GetParam().expected);
}

// Only the line feed ends the address: a, CR, LF, b reads as "a\r". Three bytes hold one whole
// character, so the odd "b" is dropped. The long case has 3000 characters in 6000 bytes, then a
// line feed and a "y" that must not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadRecordTest,
    testing::Values(ReadCase{"empty", QByteArray(), ""},
                    ReadCase{"stopsAtLineFeed", QByteArray("a\0\r\0\n\0b\0", 8), "a\r"},
                    ReadCase{"oddTrailingByteIgnored", QByteArray("a\0b", 3), "a"},
                    ReadCase{"longerThanOneReadPiece",
                             QByteArray(3000, 'x').replace("x", QByteArray("x\0", 2)) +
                                 QByteArray("\n\0y\0", 4),
                             QString(3000, u'x')}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.label; });

// WriteDownloadRecord returns nothing to test, so the failed write shows only in the empty read
// after it.
TEST_F(RecordFilesTest, missingRecordReadsEmptyAndUnwritableFolderIsSilent) {
    EXPECT_EQ(ReadDownloadRecord(folder), "");
    WriteDownloadRecord("http://h/1.jpg", folder + "missing/");
    EXPECT_EQ(ReadDownloadRecord(folder + "missing/"), "");
}

} // namespace
