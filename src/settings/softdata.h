#pragma once

#include <QString>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The settings block, kept in memory exactly as "soft.dat" holds it, so that loading and saving
// are one read and one write.

inline constexpr int SITE_COUNT = 24;
// The one site this program lists and downloads with.
inline constexpr int SITE_LOFTER = 19;

inline constexpr int SAVE_TEXT_UNITS = 40;
inline constexpr int RECENT_COUNT = 5;
inline constexpr int RECENT_TEXT_UNITS = 400;

enum : uint16_t {
    OPT_FIXFORMAT = 0x0001,
    OPT_FIXORDER = 0x0002,
    OPT_ORIGNAMEFILE = 0x0004,
    OPT_THUNDERONLY = 0x0008,
    OPT_OPENFOLDER = 0x0010,
    OPT_TAOBAOMAIN = 0x0020,
    OPT_SKIPDOWNLOADED = 0x0040,
    OPT_YUPOOBIG = 0x0080,
    OPT_TAOBAODESC = 0x0100,
    OPT_ORIGINALPIC = 0x0200,
};

struct ST_DOWNPARAM {
    uint16_t minSizeK;    // KB, 0 = no lower bound
    uint16_t maxSizeK;    // KB, 0 = no upper bound
    uint16_t threadCount; // 1..15
    uint16_t timeoutSec;  // at least 10
};

// Texts are UTF-16, NUL-terminated inside their fields.
struct ST_SAVEPARAM {
    char16_t filePrefix[SAVE_TEXT_UNITS];
    char16_t fileSuffix[SAVE_TEXT_UNITS];
    char16_t replaceFrom[SAVE_TEXT_UNITS];
    char16_t replaceTo[SAVE_TEXT_UNITS];
    char16_t albumPrefix[SAVE_TEXT_UNITS];
    char16_t albumSuffix[SAVE_TEXT_UNITS];
    uint16_t options;        // OPT_ flags; unknown bits are kept as stored
    uint8_t nameBase;        // 0 description, 1 sequence number, 2 address
    uint8_t albumFolderMode; // 0 one folder per album, 1 no album folder
};

// Records are indexed by site index; recent entry 0 is the newest.
struct ST_SOFTDATA {
    ST_DOWNPARAM downParams[SITE_COUNT];
    ST_SAVEPARAM saveParams[SITE_COUNT];
    char16_t recentUrls[RECENT_COUNT][RECENT_TEXT_UNITS];
    char16_t recentPaths[RECENT_COUNT][RECENT_TEXT_UNITS];
};

inline constexpr qsizetype SOFTDATA_SIZE = 19808;

// The file is little-endian and is the block's bytes as they stand.
static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<ST_SOFTDATA>);

static_assert(sizeof(ST_DOWNPARAM) == 8);
static_assert(offsetof(ST_DOWNPARAM, minSizeK) == 0);
static_assert(offsetof(ST_DOWNPARAM, maxSizeK) == 2);
static_assert(offsetof(ST_DOWNPARAM, threadCount) == 4);
static_assert(offsetof(ST_DOWNPARAM, timeoutSec) == 6);

static_assert(sizeof(ST_SAVEPARAM) == 484);
static_assert(offsetof(ST_SAVEPARAM, filePrefix) == 0);
static_assert(offsetof(ST_SAVEPARAM, fileSuffix) == 80);
static_assert(offsetof(ST_SAVEPARAM, replaceFrom) == 160);
static_assert(offsetof(ST_SAVEPARAM, replaceTo) == 240);
static_assert(offsetof(ST_SAVEPARAM, albumPrefix) == 320);
static_assert(offsetof(ST_SAVEPARAM, albumSuffix) == 400);
static_assert(offsetof(ST_SAVEPARAM, options) == 480);
static_assert(offsetof(ST_SAVEPARAM, nameBase) == 482);
static_assert(offsetof(ST_SAVEPARAM, albumFolderMode) == 483);

static_assert(sizeof(ST_SOFTDATA) == SOFTDATA_SIZE);
static_assert(offsetof(ST_SOFTDATA, downParams) == 0);
static_assert(offsetof(ST_SOFTDATA, saveParams) == 192);
static_assert(offsetof(ST_SOFTDATA, recentUrls) == 11808);
static_assert(offsetof(ST_SOFTDATA, recentPaths) == 15808);

// The text of a fixed field: up to its first NUL, or the whole field when it holds none.
template <std::size_t N> QString FieldText(const char16_t (&field)[N]) {
    const char16_t* end = std::find(field, field + N, u'\0');
    return QString(reinterpret_cast<const QChar*>(field), end - field);
}

// Stores as much of the text as fits before a terminating NUL; the rest of the field is zero.
template <std::size_t N> void SetFieldText(char16_t (&field)[N], const QString& text) {
    const qsizetype count = std::min<qsizetype>(text.size(), N - 1);
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    std::fill(std::copy(units, units + count, field), field + N, u'\0');
}
