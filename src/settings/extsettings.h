#pragma once

#include <QString>

#include <cstdint>

// The optional "下载器扩展设置.ini" of the work folder, written by the user and never by the
// program. The values belong to site adapters this program does not have; they are held only.
struct ST_EXTSETTINGS {
    uint8_t qzoneV2Encoding = 0;    // text option of the body decoder: 0 ANSI, 0x02 UTF-8, ...
    uint8_t qzoneV3Encoding = 0;    // the same
    uint8_t qzoneOrigNameMode = 1;  // "取原始名方式"
    bool taobaoPriceInName = false; // "图片名中是否有价格"
    int32_t taobaoPriceDelta = 0;   // "价格增减"
    uint8_t instagramFetchMode = 1; // "图片获取方式"
};

// Resets the values, then reads the file of the work folder when there is one.
void LoadExtSettings(ST_EXTSETTINGS& ext, const QString& workFolder);
