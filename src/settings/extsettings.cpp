/*
 * Turns the text of an ini file into typed settings. CIni reads the file once, and each lookup
 * then passes a default equal to the struct's own initial value.
 */
#include "settings/extsettings.h"

#include "net/bodydecoding.h"
#include "settings/ini.h"

namespace {

// The body decoder's text option named by the value's first characters (case-sensitive);
// 0 is plain ANSI.
uint8_t EncodingOption(const QString& value) {
    struct Prefix {
        const char16_t* text;
        uint8_t option;
    };
    static constexpr Prefix prefixes[] = {
        {u"UTF8", TEXT_UTF8}, {u"ANSI", 0}, {u"AUTO", TEXT_AUTO}, {u"BIG5", TEXT_BIG5}};
    for (const Prefix& prefix : prefixes) {
        // Only the start has to match: "UTF8 x" counts as UTF8, while "utf8" falls through to 0.
        if (value.startsWith(QStringView(prefix.text)))
            return prefix.option;
    }
    return 0;
}

} // namespace

void LoadExtSettings(ST_EXTSETTINGS& ext, const QString& workFolder) {
    ext = ST_EXTSETTINGS{};
    // A missing file or key leaves the value as reset.
    const CIni ini(workFolder + QStringLiteral("下载器扩展设置.ini"));
    const QString qzone = QStringLiteral("QQ空间");
    const QString taobao = QStringLiteral("淘宝");
    ext.qzoneV2Encoding =
        EncodingOption(ini.GetString(qzone, QStringLiteral("V2编码"), QStringLiteral("ANSI")));
    ext.qzoneV3Encoding =
        EncodingOption(ini.GetString(qzone, QStringLiteral("V3编码"), QStringLiteral("ANSI")));
    // The cast keeps the low eight bits, so 257 becomes 1.
    ext.qzoneOrigNameMode = uint8_t(ini.GetInt(qzone, QStringLiteral("取原始名方式"), 1));
    ext.taobaoPriceInName =
        ini.GetString(taobao, QStringLiteral("图片名中是否有价格"), QStringLiteral("无"))
            .startsWith(u'有');
    // GetInt returns "-5" as 4294967291, and this cast makes it -5 again.
    ext.taobaoPriceDelta = int32_t(ini.GetInt(taobao, QStringLiteral("价格增减"), 0));
    ext.instagramFetchMode =
        uint8_t(ini.GetInt(QStringLiteral("Instagram"), QStringLiteral("图片获取方式"), 1));
}
