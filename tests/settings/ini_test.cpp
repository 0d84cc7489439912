/*
 * Checks how CIni reads INI files: their encoding, their line syntax and the conversion of values
 * to numbers. The fixture writes exact bytes to a file in a temporary folder and returns a CIni
 * opened on it, which the tests then query with GetString and GetInt. Two parameterised suites run
 * one body over many inputs: the same text in several encodings, and single values read as
 * numbers.
 */
#include "settings/ini.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniTest : public ::testing::Test {
  protected:
    // Takes bytes rather than text so that a test decides the encoding and line ends itself. The
    // file is closed before CIni is constructed, since bytes still buffered in the QFile would be
    // missing from what it reads.
    CIni Write(const QByteArray& bytes) const {
        QFile file(FileName());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        return CIni(FileName());
    }
    CIni WriteUtf8(const QString& text) const { return Write(text.toUtf8()); }
    QString FileName() const { return dir.filePath("settings.ini"); }

    QTemporaryDir dir;
};

// Holds Chinese names and values, so a wrong guess at the encoding makes the lookups miss. The
// \r\n line ends also have to go, or "UTF8" would come back with a trailing \r.
const QString sample = QStringLiteral("[QQ空间]\r\nV2编码=UTF8\r\n取原始名方式=2\r\n"
                                      "[淘宝]\r\n图片名中是否有价格=有\r\n价格增减=-3\r\n");

struct EncodingCase {
    const char* name;
    QByteArray bytes;
};

// The byte order mark is put in front by hand because QStringEncoder writes none unless asked. An
// empty mark gives a file that can be told apart by its bytes alone.
QByteArray Encoded(const char* encoding, const QByteArray& mark) {
    QStringEncoder encoder(encoding);
    return mark + QByteArray(encoder.encode(sample));
}

// Names the case in test names and failure messages.
void PrintTo(const EncodingCase& param, std::ostream* out) {
    *out << param.name;
}

class IniEncodingTest : public IniTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(IniEncodingTest, ReadsTheSameValues) {
    const CIni ini = Write(GetParam().bytes);
    EXPECT_EQ(ini.GetString(QStringLiteral("QQ空间"), QStringLiteral("V2编码"), {}), "UTF8");
    EXPECT_EQ(ini.GetInt(QStringLiteral("QQ空间"), QStringLiteral("取原始名方式"), 1), 2u);
    EXPECT_EQ(ini.GetString(QStringLiteral("淘宝"), QStringLiteral("图片名中是否有价格"), {}),
              QStringLiteral("有"));
    // GetInt returns an unsigned number, so -3 comes back wrapped as 4294967293; a caller wanting
    // the sign has to cast it back.
    EXPECT_EQ(ini.GetInt(QStringLiteral("淘宝"), QStringLiteral("价格增减"), 0), uint32_t(-3));
}

INSTANTIATE_TEST_SUITE_P(
    IniEncodings, IniEncodingTest,
    ::testing::Values(EncodingCase{"utf8", Encoded("UTF-8", {})},
                      EncodingCase{"utf8Bom", Encoded("UTF-8", "\xEF\xBB\xBF")},
                      EncodingCase{"utf16Bom", Encoded("UTF-16LE", "\xFF\xFE")},
                      EncodingCase{"gbk", Encoded("GBK", {})}));

// The bytes cannot be taken for UTF-8: \xCC opens a two-byte sequence there, and \xD4 after it is
// no continuation byte.
TEST_F(IniTest, UnmarkedBytesThatAreNotUtf8AreReadAsGbk) {
    // "[淘宝]" and "图片名中是否有价格=有价" in GBK.
    const CIni ini = Write("[\xCC\xD4\xB1\xA6]\n"
                           "\xCD\xBC\xC6\xAC\xC3\xFB\xD6\xD0\xCA\xC7\xB7\xF1\xD3\xD0"
                           "\xBC\xDB\xB8\xF1=\xD3\xD0\xBC\xDB\n");
    EXPECT_EQ(ini.GetString(QStringLiteral("淘宝"), QStringLiteral("图片名中是否有价格"), {}),
              QStringLiteral("有价"));
}

TEST_F(IniTest, NamesMatchInAnyLetterCase) {
    const CIni ini = WriteUtf8("[Instagram]\nPicMode=2\n");
    EXPECT_EQ(ini.GetInt("INSTAGRAM", "picmode", 0), 2u);
    EXPECT_EQ(ini.GetString("instagram", "PICMODE", {}), "2");
}

// Each odd line has its own outcome: "orphan" stands before the first section and is lost, "[ s ]"
// is trimmed to "s", and the first "twice" wins. "[broken" has no closing bracket and so opens no
// section, which leaves "after" in "s". One matching pair of quotes is removed and the blanks
// inside it stay.
TEST_F(IniTest, ReadsOnlySectionAndKeyLinesTrimmedLikeProfileFiles) {
    const CIni ini = WriteUtf8("orphan=1\n"
                               "[ s ]  trailing words\n"
                               "; note=ignored\n"
                               "just some text\n"
                               "=no key\n"
                               "  spaced  =  value with  inner  blanks  \t\r\n"
                               "quoted=\" kept blanks \"\n"
                               "single='x'\n"
                               "unpaired=\"x\n"
                               "empty=\n"
                               "twice=first\n"
                               "twice=second\n"
                               "[broken\n"
                               "after=still s\n");
    EXPECT_EQ(ini.GetString("s", "orphan", "default"), "default");
    EXPECT_EQ(ini.GetString("s", "; note", "default"), "default");
    EXPECT_EQ(ini.GetString("s", "spaced", {}), "value with  inner  blanks");
    EXPECT_EQ(ini.GetString("s", "quoted", {}), " kept blanks ");
    EXPECT_EQ(ini.GetString("s", "single", {}), "x");
    EXPECT_EQ(ini.GetString("s", "unpaired", {}), "\"x");
    // A key that is present but empty gives the empty text, not the default; GetInt differs here
    // and gives its default.
    EXPECT_EQ(ini.GetString("s", "empty", "default"), "");
    EXPECT_EQ(ini.GetString("s", "twice", {}), "first");
    EXPECT_EQ(ini.GetString("s", "after", {}), "still s");
    EXPECT_EQ(ini.GetString("other", "spaced", "default"), "default");
}

TEST_F(IniTest, LongValuesAreReadWhole) {
    // 3000 characters of three UTF-8 bytes each make a 9000-byte value, so a reader with a small
    // fixed buffer would cut it.
    const QString value(3000, u'长');
    const CIni ini = WriteUtf8("[s]\nkey=" + value + "\n");
    EXPECT_EQ(ini.GetString("s", "key", {}), value);
}

TEST_F(IniTest, MissingFileGivesDefaults) {
    const CIni ini(dir.filePath("absent.ini"));
    EXPECT_EQ(ini.GetString("s", "key", "default"), "default");
    EXPECT_EQ(ini.GetInt("s", "key", 7), 7u);
}

struct NumberCase {
    const char* name;
    QString value;
    uint32_t number;
};

void PrintTo(const NumberCase& param, std::ostream* out) {
    *out << param.name;
}

class IniNumberTest : public IniTest, public ::testing::WithParamInterface<NumberCase> {};

// The default is 77, which no case's text spells, so a result of 77 can only mean that the default
// was used.
TEST_P(IniNumberTest, ReadsBaseTenLikeStrtoul) {
    const CIni ini = WriteUtf8("[s]\nkey=" + GetParam().value + "\n");
    EXPECT_EQ(ini.GetInt("s", "key", 77), GetParam().number);
}

// An empty value gives the default, but text without leading digits gives 0, and "0x10" stops at
// the x. Negative numbers wrap modulo 2^32, so -5 is 0xFFFFFFFB, while numbers too large in either
// direction stop at 0xFFFFFFFF. In "past64" the quotes keep the 62 blanks from being trimmed; with
// "1" and "2" they fill the 64 characters, and the "3" is dropped.
INSTANTIATE_TEST_SUITE_P(
    IniNumbers, IniNumberTest,
    ::testing::Values(NumberCase{"empty", "", 77}, NumberCase{"plain", "12", 12},
                      NumberCase{"leadingBlanks", "\"  \t12\"", 12},
                      NumberCase{"plusSign", "+7", 7}, NumberCase{"leadingZeros", "007", 7},
                      NumberCase{"trailingLetters", "12abc", 12},
                      NumberCase{"innerBlank", "1 2", 1}, NumberCase{"noDigits", "abc", 0},
                      NumberCase{"signOnly", "-", 0}, NumberCase{"hexadecimal", "0x10", 0},
                      NumberCase{"minusOne", "-1", 0xFFFFFFFF},
                      NumberCase{"minusFive", "-5", 0xFFFFFFFB},
                      NumberCase{"largest", "4294967295", 0xFFFFFFFF},
                      NumberCase{"overflow", "4294967296", 0xFFFFFFFF},
                      NumberCase{"negativeOverflow", "-99999999999999999999", 0xFFFFFFFF},
                      // Only the first 64 characters are read.
                      NumberCase{"past64", '"' + QString(62, u' ') + "123\"", 12}));

TEST_F(IniTest, AbsentKeyGivesTheDefaultNumber) {
    const CIni ini = WriteUtf8("[s]\nother=1\n");
    EXPECT_EQ(ini.GetInt("s", "key", 77), 77u);
}

} // namespace
