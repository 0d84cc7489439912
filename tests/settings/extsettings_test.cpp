/*
 * Checks LoadExtSettings against settings files written into a temporary folder. A test writes the
 * INI text it needs, or none, then goes through Load(), which hands the loader a struct already
 * holding wrong values. The tests cover what an absent file or key gives, a reading with all keys
 * set, and how the beginning of a text value picks its option.
 */
#include "settings/extsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ExtSettingsTest : public ::testing::Test {
  protected:
    QString Folder() const { return dir.path() + '/'; }

    // The QFile closes on leaving, so the bytes are flushed before Load() reads them. A failed
    // ASSERT here ends this helper but not the test that called it.
    void WriteFile(const QString& text) const {
        QFile file(Folder() + QStringLiteral("下载器扩展设置.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // The four values set first differ from the defaults, so a field the loader skips fails
    // ExpectDefaults instead of passing by chance.
    ST_EXTSETTINGS Load() const {
        ST_EXTSETTINGS ext;
        ext.qzoneV2Encoding = 0x55;
        ext.taobaoPriceInName = true;
        ext.taobaoPriceDelta = 99;
        ext.instagramFetchMode = 9;
        LoadExtSettings(ext, Folder());
        return ext;
    }

    QTemporaryDir dir;
};

void ExpectDefaults(const ST_EXTSETTINGS& ext) {
    EXPECT_EQ(ext.qzoneV2Encoding, 0);
    EXPECT_EQ(ext.qzoneV3Encoding, 0);
    EXPECT_EQ(ext.qzoneOrigNameMode, 1);
    EXPECT_FALSE(ext.taobaoPriceInName);
    EXPECT_EQ(ext.taobaoPriceDelta, 0);
    EXPECT_EQ(ext.instagramFetchMode, 1);
}

TEST_F(ExtSettingsTest, MissingFileOrKeysGiveTheResetValues) {
    ExpectDefaults(Load());
    // Both sections exist here but hold none of the known keys, so the defaults have to come from
    // the missing keys rather than the missing file.
    WriteFile(QStringLiteral("[QQ空间]\n[淘宝]\nother=1\n"));
    ExpectDefaults(Load());
}

TEST_F(ExtSettingsTest, ReadsEveryKeyOfTheFile) {
    // The section is spelt [qq空间] here and [QQ空间] in the other tests; both spellings must reach
    // the same settings.
    WriteFile(QStringLiteral("[qq空间]\nV2编码=BIG5\nv3编码=AUTO\n取原始名方式=3\n"
                             "[淘宝]\n图片名中是否有价格=有价格\n价格增减=-20\n"
                             "[INSTAGRAM]\n图片获取方式=2\n"));
    const ST_EXTSETTINGS ext = Load();
    EXPECT_EQ(ext.qzoneV2Encoding, 0x08);
    EXPECT_EQ(ext.qzoneV3Encoding, 0x10);
    EXPECT_EQ(ext.qzoneOrigNameMode, 3);
    EXPECT_TRUE(ext.taobaoPriceInName);
    EXPECT_EQ(ext.taobaoPriceDelta, -20);
    EXPECT_EQ(ext.instagramFetchMode, 2);
}

struct EncodingCase {
    const char* name;
    QString value;
    uint8_t option;
};

// Names the case in test names and failure messages.
void PrintTo(const EncodingCase& param, std::ostream* out) {
    *out << param.name;
}

class ExtEncodingTest : public ExtSettingsTest,
                        public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(ExtEncodingTest, ValueBeginningMapsToTextOption) {
    WriteFile(QStringLiteral("[QQ空间]\nV2编码=") + GetParam().value + '\n');
    EXPECT_EQ(Load().qzoneV2Encoding, GetParam().option);
}

INSTANTIATE_TEST_SUITE_P(
    ExtEncodings, ExtEncodingTest,
    ::testing::Values(EncodingCase{"utf8", "UTF8", 0x02},
                      EncodingCase{"utf8More", "UTF8-BOM", 0x02},
                      EncodingCase{"ansi", "ANSI", 0x00}, EncodingCase{"auto", "AUTO", 0x10},
                      EncodingCase{"big5", "BIG5", 0x08}, EncodingCase{"other", "GB2312", 0x00},
                      EncodingCase{"lowerCase", "utf8", 0x00},
                      EncodingCase{"mixedCase", "Big5", 0x00},
                      // Blanks outside quotes are trimmed; inside them they stay.
                      EncodingCase{"leadingBlank", "\" UTF8\"", 0x00},
                      EncodingCase{"hyphenated", "UTF-8", 0x00}));

TEST_F(ExtSettingsTest, PriceFlagNeedsTheValueToBeginWithYou) {
    // 没有 contains 有 but does not begin with it, so a search anywhere in the value would give true.
    WriteFile(QStringLiteral("[淘宝]\n图片名中是否有价格=没有\n"));
    EXPECT_FALSE(Load().taobaoPriceInName);
}

} // namespace
