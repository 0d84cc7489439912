#include "download/downrun.h"

#include "download/downalbum.h"
#include "download/downloadmessages.h"
#include "download/folderpath.h"
#include "download/lofteralbum.h"
#include "download/picpool.h"
#include "download/picturejob.h"
#include "download/pictureworkers.h"
#include "download/poolcontrol.h"
#include "download/postprefetch.h"
#include "download/posttextfile.h"
#include "download/rundispatcher.h"
#include "model/jobwindow.h"
#include "net/transferrate.h"
#include "settings/jobsettings.h"
#include "sites/servicemessages.h"
#include "state/appstate.h"

#include <QDir>

#include <deque>
#include <memory>
#include <optional>

namespace {

// The service limits for a while: after this many albums in a row refused, the rest would be
// refused too.
constexpr int RATE_LIMITED_ALBUMS_TO_STOP = 3;

std::shared_ptr<TransferRate> RunRate(const ST_MORESETTINGS& more) {
    if (more.limitRateKBps <= 0)
        return {};
    return std::make_shared<TransferRate>(std::uint64_t(more.limitRateKBps) * 1024);
}

// An album collected, waiting for its pictures to end or for the albums before it.
struct PendingAlbum {
    int albumIndex = 0;
    QString folder;
    std::shared_ptr<PicPool> pool{}; // null when nothing of it downloads
    AlbumResult result{};            // what it came to, when nothing of it downloads
    QStringList keptFiles{};         // its pictures already on disk, when the run names them
    // Told once it has finished: why the run ends here.
    QString message{};
    std::optional<SignInNeed> signIn{};
};

class RunDriver {
  public:
    RunDriver(AppState& state, PoolControl& control, JobWindow& window, const JobSettings& settings,
              const std::vector<int>& selection, AlbumFiles* albumFiles)
        : state_(state)
        , window_(window)
        , settings_(settings)
        , selection_(selection)
        , runFolder_(state.run.picJobs.folder)
        , workers_(settings.down.threadCount)
        , dispatcher_(control, window, workers_, settings.down.threadCount)
        , prefetch_(std::chrono::milliseconds(settings.more.pageIntervalMs),
                    [this] { dispatcher_.news(); })
        , run_{control, window, settings, prefetch_}
        , rate_(RunRate(settings.more))
        , albumFiles_(albumFiles) {}

    DownloadTally run() {
        for (;;) {
            finishEndedAlbums();
            if (stopped()) {
                dispatcher_.stop();
                halted_ = true;
            }
            const bool collecting = !halted_ && next_ < int(selection_.size());
            if (!collecting && pageSlotHeld_)
                releasePageSlot();
            if (!collecting && pending_.empty())
                return tally_;
            if (collecting && collectNext())
                continue;
            dispatcher_.waitForNews();
            prefetch_.tellWaits(
                [this](int seconds) { window_.waiting(WaitReason::RateLimited, seconds); });
        }
    }

  private:
    bool stopped() const { return RunStopped(state_, run_.control); }

    bool oneAtATime() const { return settings_.more.oneAlbumAtATime; }

    // A page read takes a slot, and goes before the pictures only while fewer wait than the
    // run has slots; one album at a time, only once every picture of the album has started.
    bool mayReadPage() {
        const int waiting = dispatcher_.waitingPictures();
        return (oneAtATime() ? waiting == 0 : waiting < dispatcher_.slotCount()) &&
               dispatcher_.takePageSlot();
    }

    const QString& baseFolder(const ST_PERLISTRECORD& record) const {
        return record.sourceFolder.isEmpty() ? runFolder_ : record.sourceFolder;
    }

    // Albums that share a folder read and write its record and fix its names: the later one
    // waits for the earlier, as it would one album at a time.
    bool mayCollect(int albumIndex) const {
        if (pending_.empty())
            return true;
        if (oneAtATime() || dispatcher_.waitingPictures() >= dispatcher_.slotCount())
            return false;
        const ST_PERLISTRECORD& record = state_.listed.albumList.at(albumIndex);
        const QString folder = AlbumFolder(baseFolder(record), settings_.save, record);
        for (const PendingAlbum& album : pending_) {
            if (album.folder == folder)
                return false;
        }
        return true;
    }

    // Whether the album's post page is in, or is not needed; starts reading it when a slot
    // allows. The slot of the previous album's page, when still held, serves this one at once.
    bool pageArrived(int albumIndex) {
        const ST_PERLISTRECORD& album = state_.listed.albumList.at(albumIndex);
        // Without workers no picture is fetched: the page is read when the album is collected.
        if (state_.listed.siteIndex != SITE_LOFTER || album.listedPictures ||
            dispatcher_.slotCount() == 0) {
            if (pageSlotHeld_)
                releasePageSlot();
            return true;
        }
        if (prefetch_.reading() != albumIndex) {
            if (!mayReadPage()) {
                if (pageSlotHeld_)
                    releasePageSlot();
                return false;
            }
            pageSlotHeld_ = true;
            prefetch_.start(albumIndex, AlbumPageReading(album, settings_.more));
            // Without a thread of its own the page is read when the album is collected.
            if (prefetch_.reading() != albumIndex) {
                releasePageSlot();
                return true;
            }
        }
        return prefetch_.ready();
    }

    void releasePageSlot() {
        dispatcher_.releasePageSlot();
        pageSlotHeld_ = false;
    }

    // Collects the next album when its page is in and the run has room for it. The page's slot
    // is kept for the next album's page, which can start at once rather than wait for a picture
    // to end.
    bool collectNext() {
        const int albumIndex = selection_[size_t(next_)];
        if (!pageArrived(albumIndex))
            return false;
        if (!mayCollect(albumIndex)) {
            // The page is in: its slot serves the pictures while the album waits its turn.
            if (pageSlotHeld_)
                releasePageSlot();
            return false;
        }
        const int position = ++next_;
        ST_PICJOBLIST& jobs = state_.run.picJobs;
        jobs.clear();
        const ST_PERLISTRECORD& record = state_.listed.albumList.at(albumIndex);
        jobs.folder = baseFolder(record);
        if (!record.sourceFolder.isEmpty())
            MakeRunFolder(record.sourceFolder, state_.run.madeFolders);
        window_.albumStarted({position, int(selection_.size()), albumIndex, record.name,
                              record.listedPictures ? int(record.listedPictures->size()) : -1});
        MarkRunning(state_.run.downState);
        PendingAlbum album{albumIndex, AlbumFolder(jobs.folder, settings_.save, record)};
        const PageFailure failure = CollectPictures(state_, run_, albumIndex);
        for (const QString& name : jobs.keptFileNames)
            album.keptFiles.append(jobs.folder + name);
        album.result = Collected(albumIndex, failure, album.pool);
        rateLimitedInRow_ = failure == PageFailure::RateLimited ? rateLimitedInRow_ + 1 : 0;
        if (failure == PageFailure::SignInNeeded) {
            album.result.tally.signInNeeded = true;
            album.signIn = SignInNeedFor(record.pageUrl);
            halted_ = true;
        } else if (rateLimitedInRow_ >= RATE_LIMITED_ALBUMS_TO_STOP) {
            album.message = RateLimitedMessage();
            halted_ = true;
        }
        pending_.push_back(std::move(album));
        return true;
    }

    // What a collected album comes to when nothing of it downloads; otherwise its pictures
    // join the run (pool).
    AlbumResult Collected(int albumIndex, PageFailure failure, std::shared_ptr<PicPool>& pool) {
        if (failure == PageFailure::Stopped)
            return {.failure = failure};
        if (failure != PageFailure::None)
            return {{.failedAlbums = 1}, failure};
        if (stopped())
            return {.failure = PageFailure::Stopped};
        const ST_PICJOBLIST& jobs = state_.run.picJobs;
        const uint32_t count = uint32_t(jobs.count());
        if (count == 0)
            return {};
        if (settings_.save.options & OPT_THUNDERONLY)
            return {ListPictures(state_, albumIndex)};
        if (workers_.count() == 0) {
            window_.messageBox(QStringLiteral("Create thread:DownPicFunc failed."));
            return {{count, count}};
        }
        window_.picturesStarted(albumIndex, int(count));
        pool = std::make_shared<PicPool>(jobs, settings_.down, settings_.more, albumIndex, rate_);
        dispatcher_.add(pool);
        return {};
    }

    // The albums at the front whose pictures have all ended, in the run's order.
    void finishEndedAlbums() {
        while (!pending_.empty()) {
            PendingAlbum& album = pending_.front();
            QList<PictureFault> faults;
            QStringList files;
            if (album.pool) {
                const std::shared_ptr<PicPool> ended = dispatcher_.takeEnded();
                if (!ended)
                    return;
                album.result.tally = FinishAlbum(*ended, settings_, &files);
                if (ended->completed() < album.result.tally.pictures)
                    album.result.failure = PageFailure::Stopped;
                for (const auto& [job, fault] : ended->failures())
                    faults.append(fault);
            }
            const bool textCut = album.result.failure == PageFailure::None && !savePostText(album);
            if (textCut)
                ++album.result.tally.cutTexts;
            if (albumFiles_)
                albumFiles_->insert(album.albumIndex, files + album.keptFiles);
            tally_ += album.result.tally;
            window_.albumFinished({album.albumIndex, album.result.failure,
                                   album.result.tally.pictures, album.result.tally.failed,
                                   std::move(faults), textCut,
                                   PostFactsOf(state_.listed.albumList.at(album.albumIndex))});
            if (!album.message.isEmpty())
                window_.messageBox(album.message);
            if (album.signIn)
                window_.signInNeeded(*album.signIn);
            pending_.pop_front();
        }
    }

    // After the album's pictures: a text post without any gets its folder for the text alone.
    // False when the file holds less than the whole text, which the user must hear of.
    bool savePostText(const PendingAlbum& album) {
        const ST_PERLISTRECORD& record = state_.listed.albumList.at(album.albumIndex);
        if (!settings_.more.saveText || (settings_.save.options & OPT_THUNDERONLY))
            return true;
        bool whole = true;
        if (!WritePostTextFile(album.folder, settings_.save, record, &whole))
            window_.messageBox(QStringLiteral("无法写入“%1”的帖子文字：%2")
                                   .arg(record.name, QDir::toNativeSeparators(album.folder)));
        return whole;
    }

    AppState& state_;
    JobWindow& window_;
    const JobSettings& settings_;
    const std::vector<int>& selection_;
    const QString runFolder_;
    PictureWorkers workers_;
    RunDispatcher dispatcher_;
    PostPrefetch prefetch_; // after the dispatcher: its reading tells the dispatcher's waiter
    RunContext run_;
    const std::shared_ptr<TransferRate> rate_;
    AlbumFiles* const albumFiles_;
    std::deque<PendingAlbum> pending_;
    DownloadTally tally_;
    int next_ = 0; // the position in the selection of the next album to collect
    int rateLimitedInRow_ = 0;
    bool halted_ = false; // no more albums are collected
    bool pageSlotHeld_ = false;
};

} // namespace

DownloadTally DownloadAlbums(AppState& state, PoolControl& control, JobWindow& window,
                             const JobSettings& settings, const std::vector<int>& selection,
                             AlbumFiles* albumFiles) {
    return RunDriver(state, control, window, settings, selection, albumFiles).run();
}

void MarkRunning(std::atomic<uint8_t>& downState) {
    uint8_t current = downState;
    while (current != DOWN_ABORT && !downState.compare_exchange_weak(current, DOWN_RUNNING)) {
    }
}
