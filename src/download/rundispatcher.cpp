/*
 * Spreads the pictures of several albums over a limited number of worker slots. The driver's
 * thread calls add, then repeats waitForNews and takeEnded: a worker downloads a picture and posts
 * its end to ended_, waitForNews settles the counts, starts further pictures and tells the window,
 * and takeEnded hands back the front album once its counts allow. One mutex guards the album
 * queue, the counts and the flags, and changed_ wakes both the driver and the destructor.
 */
#include "download/rundispatcher.h"

#include "download/downonepic.h"
#include "download/pictureworkers.h"
#include "download/poolcontrol.h"
#include "model/jobwindow.h"

#include <algorithm>

namespace {

// With one thread the host is given a rest between two pictures.
constexpr std::chrono::seconds SINGLE_THREAD_PAUSE(2);

int Total(const PicPool& pool) {
    return pool.jobs.count();
}

} // namespace

RunDispatcher::RunDispatcher(PoolControl& control, JobWindow& window, PictureWorkers& workers,
                             int threadCount)
    : control_(control)
    , window_(window)
    , workers_(workers)
    // The settings never hold 0 threads; a run without workers would save nothing.
    , slots_(std::min(std::max(threadCount, 1), workers.count())) {
    control_.attach(this);
    // A stop that came before the attach found nothing to tell.
    if (control_.stopFlag())
        stop();
}

// running_ still counts pictures whose end sits unreported in ended_, so running_ at 3 with one
// report waits for two more tasks. Stopping first keeps startPictures from raising the count
// during the wait.
RunDispatcher::~RunDispatcher() {
    stop();
    {
        Lock lock(mutex_);
        changed_.wait(lock, [this] { return int(ended_.size()) >= running_; });
    }
    control_.detach();
}

void RunDispatcher::add(const std::shared_ptr<PicPool>& pool) {
    Lock lock(mutex_);
    if (stopped_)
        pool->cancel();
    albums_.push_back({pool});
    startPictures();
}

bool RunDispatcher::resting(const Album& album) const {
    return slots_ == 1 && album.pool.get() == restingPool_ && Clock::now() < restUntil_;
}

int RunDispatcher::freeSlots() const {
    return slots_ - running_ - (pageSlot_ ? 1 : 0);
}

// The caller holds mutex_. A wanted page slot is served first; then the albums are filled in queue
// order. Returning when slots are full or the album rests leaves next on the unstarted job, so the
// following call resumes there.
void RunDispatcher::startPictures() {
    if (stopped_)
        return;
    if (pageSlotWanted_ && freeSlots() > 0) {
        pageSlot_ = true;
        pageSlotWanted_ = false;
    }
    for (Album& album : albums_) {
        for (; album.next < Total(*album.pool); ++album.next) {
            if (freeSlots() <= 0 || resting(album))
                return;
            ++album.running;
            ++running_;
            // The captured shared_ptr keeps the pool alive through the download. workerEnded comes
            // before the report, because after the report takeEnded may hand the album out.
            workers_.give([this, pool = album.pool, job = album.next] {
                const PicPool::Ended ended = DownOnePicFunc(*pool, job);
                pool->workerEnded(ended);
                // Told under the lock: once it is released the dispatcher may be gone.
                Lock lock(mutex_);
                ended_.push_back({pool.get(), ended});
                changed_.notify_all();
            });
        }
    }
}

RunDispatcher::Album* RunDispatcher::albumOf(const PicPool* pool) {
    const auto album = std::find_if(albums_.begin(), albums_.end(),
                                    [pool](const Album& a) { return a.pool.get() == pool; });
    return album == albums_.end() ? nullptr : &*album;
}

void RunDispatcher::waitForNews() {
    std::vector<PictureEnd> reports;
    {
        Lock lock(mutex_);
        const auto news = [this] {
            return news_ || !ended_.empty();
        };
        const bool rests = std::any_of(albums_.begin(), albums_.end(),
                                       [this](const Album& a) { return resting(a); });
        if (rests)
            changed_.wait_until(lock, restUntil_, news);
        else
            changed_.wait(lock, news);
        news_ = false;
        for (const EndedPicture& picture : ended_) {
            // The album is still queued, since takeEnded leaves it there while its running count
            // is above 0, so this pointer is not null.
            Album* album = albumOf(picture.pool);
            --running_;
            --album->running;
            if (slots_ == 1) {
                restingPool_ = picture.pool;
                restUntil_ = Clock::now() + SINGLE_THREAD_PAUSE;
            }
            if (!picture.ended.cancelled)
                reports.push_back({picture.pool->albumIndex,
                                   picture.pool->jobs.urls[picture.ended.job], picture.ended.bytes,
                                   picture.ended.failure, picture.ended.status, ++album->done,
                                   Total(*picture.pool)});
        }
        ended_.clear();
        startPictures();
    }
    // Told outside the lock: the window may ask for the running folder meanwhile.
    for (const PictureEnd& end : reports)
        window_.pictureFinished(end);
}

void RunDispatcher::news() {
    Lock lock(mutex_);
    news_ = true;
    changed_.notify_all();
}

// Depends on waitForNews having lowered the running count. An album without pictures ends at once;
// after a stop, one with 2 of 10 pictures started ends when those 2 are settled.
std::shared_ptr<PicPool> RunDispatcher::takeEnded() {
    Lock lock(mutex_);
    if (albums_.empty())
        return nullptr;
    const Album& first = albums_.front();
    if (first.running > 0 || (first.next < Total(*first.pool) && !stopped_))
        return nullptr;
    std::shared_ptr<PicPool> pool = first.pool;
    // A later album's pool may come to live where this one did.
    if (restingPool_ == pool.get())
        restingPool_ = nullptr;
    albums_.pop_front();
    return pool;
}

int RunDispatcher::waitingPictures() const {
    Lock lock(mutex_);
    if (stopped_)
        return 0;
    int waiting = 0;
    for (const Album& album : albums_)
        waiting += Total(*album.pool) - album.next;
    return waiting;
}

// A refused call leaves the wish standing: startPictures turns the next free slot into the page's,
// and a repeated call then finds pageSlot_ set and returns true.
bool RunDispatcher::takePageSlot() {
    Lock lock(mutex_);
    if (!pageSlot_ && freeSlots() > 0)
        pageSlot_ = true;
    pageSlotWanted_ = !pageSlot_;
    return pageSlot_;
}

void RunDispatcher::releasePageSlot() {
    Lock lock(mutex_);
    pageSlot_ = false;
    pageSlotWanted_ = false;
    startPictures();
}

// news_ is set so that a driver waiting with no picture running wakes too; a second stop returns
// early.
void RunDispatcher::stop() {
    Lock lock(mutex_);
    if (stopped_)
        return;
    stopped_ = true;
    for (const Album& album : albums_)
        album.pool->cancel();
    news_ = true;
    changed_.notify_all();
}

QString RunDispatcher::runningFolder() const {
    Lock lock(mutex_);
    return albums_.empty() ? QString() : albums_.front().pool->jobs.folder;
}
