#pragma once

#include "model/albumlist.h"
#include "model/fetchfailure.h"
#include "model/pagefailure.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the jobs tell their front-end, as values: the front-end decides how to show them.

enum class JobOutcome : uint8_t { Done, Stopped, Failed };

inline JobOutcome OutcomeOf(PageFailure reason) {
    if (reason == PageFailure::None)
        return JobOutcome::Done;
    return reason == PageFailure::Stopped ? JobOutcome::Stopped : JobOutcome::Failed;
}

enum class ListSource : uint8_t { Archive, AppInterface };

// How far a long listing has come: the month it lists when it goes month by month
// ("2023-10"), and the posts it left out so far because the service shows them to nobody.
struct ListProgress {
    QString month{};
    int skippedPosts = 0;
};

struct ListEnd {
    PageFailure reason = PageFailure::None; // why the listing gave not every album
    int albums = 0;
    ListSource source = ListSource::Archive; // the one that listed the albums
    // The address listed, as the recent list keeps it: the front-end remembers it when the
    // listing found albums.
    QString address{};
    int skippedPosts = 0; // not viewable: private, deleted or behind a password
    // The album of the one post the address named, -1 when the listing does not hold it; only
    // when postNamed.
    bool postNamed = false;
    int namedAlbum = -1;

    JobOutcome outcome() const { return OutcomeOf(reason); }
};

// The service wants a signed-in visitor for the page at url. Expired: the cookie jar holds a
// login of the service, which no longer counts.
struct SignInNeed {
    QString url{};
    bool expired = false;
};

enum class WaitReason : uint8_t {
    RateLimited, // the service refuses pages asked for so often
};

struct RunStart {
    int albums = 0;
    int picturesKnown = 0; // of the albums whose listing gave their pictures
    // The save path, when the run put it among the recent save paths: new to them.
    QString rememberedPath{};
};

struct AlbumStart {
    int position = 0; // 1 for the run's first album
    int albums = 0;
    int albumIndex = 0;
    QString name{};
    int pictures = -1; // -1 until the post page is read
};

struct PictureEnd {
    int albumIndex = 0;
    QString url{};
    qint64 bytes = 0; // saved
    FetchFailure failure = FetchFailure::None;
    int status = 0; // of the reply that refused the picture
    int done = 0;   // pictures of the album ended so far, this one included
    int total = 0;
};

struct AlbumEnd {
    int albumIndex = 0;
    PageFailure reason = PageFailure::None; // why its pictures were not collected
    uint32_t pictures = 0;
    uint32_t failed = 0;
    QList<PictureFault> faults{}; // of the failed pictures, in the order they ended
    bool textCut = false;         // its post's text file holds less than the whole text
    PostFacts facts{};            // what is known of its post now: its page may have told more

    JobOutcome outcome() const { return OutcomeOf(reason); }
};

// What a download run did: the pictures its albums yielded (downloaded or listed), how many
// of them are not on disk or in their list, and the albums whose post page was not read.
struct DownloadTally {
    uint32_t pictures = 0;
    uint32_t failed = 0;
    uint32_t failedAlbums = 0;
    uint32_t cutTexts = 0;     // post texts that could not be read whole
    uint32_t failedBooks = 0;  // books the settings asked for that could not be written
    bool signInNeeded = false; // the run ended because the service wants a signed-in visitor

    DownloadTally& operator+=(const DownloadTally& other) {
        pictures += other.pictures;
        failed += other.failed;
        failedAlbums += other.failedAlbums;
        cutTexts += other.cutTexts;
        failedBooks += other.failedBooks;
        signInNeeded |= other.signInNeeded;
        return *this;
    }
};

// The book a run was asked to make of its albums.
struct BookOutcome {
    QString path{};      // the book written; empty when there is none
    QString problem{};   // why there is none, told to the user
    bool failed = false; // it could have been made but was not written
};

struct RunEnd {
    DownloadTally tally{};
    bool stopped = false;
    QString folderToOpen{}; // the save folder when the settings ask to open it; else empty
    std::optional<BookOutcome> book{}; // when the settings ask for one
};
