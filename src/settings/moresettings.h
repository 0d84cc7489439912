#pragma once

#include <QString>

enum : int { LIST_SOURCE_AUTO = 0, LIST_SOURCE_WEB = 1, LIST_SOURCE_APP = 2 };

// Settings that the fixed block of "soft.dat" has no room for, kept in "skylark.ini" in the
// work folder, so that soft.dat stays as every version of the program reads it.
struct ST_MORESETTINGS {
    // The least time between two post pages of one host: the service redirects pages asked
    // for faster to a rate-limiting page. 0 turns the pacing off.
    int pageIntervalMs = 3000;
    // A picture slower than this many bytes a second for this many seconds has timed out.
    int lowSpeedBytesPerSec = 1024;
    int lowSpeedSec = 30;
    // Where a listing reads the blog: the phone-app interface first, falling back to the web
    // archive (auto); the web archive alone; the interface alone.
    int listSource = LIST_SOURCE_AUTO;
    // "接口间隔": the least time between two calls of the interface. The service's limit on the
    // interface is not known, so the default does not wait.
    int apiIntervalMs = 0;
    // The interface's scheme, host and port; SKYLARK_LOFTER_API overrides it.
    QString apiBase = QStringLiteral("https://api.lofter.com");
    bool downloadVideos = false; // "下载视频": a video post's video is its one picture
    // "逐个相册下载": an album's pictures start only once the album before has ended, instead
    // of filling the threads the albums before leave free.
    bool oneAlbumAtATime = false;
    // "读取后暂停": the engine's pause of 10 ms after each read, which keeps one transfer near
    // 10 MB/s; off, transfers read as fast as the line allows.
    bool pauseAfterRead = true;
    // "限速": KB a second for all of a run's transfers together; 0: no limit.
    int limitRateKBps = 0;
    // "保存帖子文字": each downloaded album's post, its facts and its text, in a text file
    // beside its pictures.
    bool saveText = false;
    // "生成电子书": after a download, one EPUB book of the run's posts in the listing's folder.
    bool makeBook = false;
    // The grid's columns beside the Part's that the user chose to see: a bit for each of
    // 发布时间, 类型, 热度 and 标签, in that order.
    int gridColumns = 0;
};

// The limits of what the settings take.
inline constexpr int PAGE_INTERVAL_MAX_SEC = 600;
inline constexpr int API_INTERVAL_MAX_SEC = 600;
inline constexpr int LOW_SPEED_BYTES_MAX = 1 << 20;
inline constexpr int LOW_SPEED_SEC_MAX = 3600;
// 10 GB a second; a larger limit is none at all.
inline constexpr int LIMIT_RATE_MAX_KBPS = 10 * 1024 * 1024;

// Reads "skylark.ini" of the work folder (ending with "/"); a missing file, a missing or
// unreadable value gives the default.
ST_MORESETTINGS LoadMoreSettings(const QString& workFolder);

// Replaces the file whole or not at all.
bool SaveMoreSettings(const ST_MORESETTINGS& settings, const QString& workFolder);

// The interface's base address in use: SKYLARK_LOFTER_API when it is set, else the setting's.
QString AppInterfaceBase(const ST_MORESETTINGS& settings);
