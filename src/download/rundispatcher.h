#pragma once

#include "download/picpool.h"
#include "download/poolcontrol.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class JobWindow;
class PictureWorkers;

// The pictures of a run's albums on the run's workers. Albums are added in the run's order;
// their pictures start in that order, the earliest album's first, with at most threadCount at a
// time (a slot held for a page read counts), so the next albums fill the threads an album
// leaves free. With one thread the host rests between two pictures of an album. The driver's
// thread adds albums, waits for news, and takes ended albums back in the order it added them;
// a stop may come from any thread.
class RunDispatcher final : public RunningPictures {
  public:
    RunDispatcher(PoolControl& control, JobWindow& window, PictureWorkers& workers,
                  int threadCount);
    // Cuts off what still runs and waits for it: no task outlives the dispatcher.
    ~RunDispatcher();
    RunDispatcher(const RunDispatcher&) = delete;
    RunDispatcher& operator=(const RunDispatcher&) = delete;

    // The album's pictures join the run, after those of every album added before.
    void add(const std::shared_ptr<PicPool>& pool);

    // Blocks until a picture ends, news() or a stop comes, or a rest between pictures ends;
    // then tells the window of each picture that ended and starts the next ones.
    void waitForNews();
    // Makes waitForNews return; any thread.
    void news();

    // The earliest album not taken yet, once none of its pictures runs any more and none is
    // left to start (after a stop, what was not started never will be); null otherwise.
    std::shared_ptr<PicPool> takeEnded();

    // Pictures added and not started.
    int waitingPictures() const;
    // A page read holds one slot while it runs, so the run never has more connections open
    // than its thread count. True when the read may start: a slot was free, or was kept for it
    // since. Otherwise the next slot a picture leaves is kept for the read rather than given to
    // a waiting picture, which would otherwise always come first.
    bool takePageSlot();
    void releasePageSlot();
    int slotCount() const { return slots_; }

    void stop() override;
    // The folder of the earliest album that is not taken yet.
    QString runningFolder() const override;

  private:
    struct Album {
        std::shared_ptr<PicPool> pool;
        int next = 0;    // the next job to start
        int running = 0; // given to a worker and not reported ended yet
        int done = 0;    // ended, not cut off
    };
    struct EndedPicture {
        const PicPool* pool;
        PicPool::Ended ended;
    };
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    void startPictures();
    bool resting(const Album& album) const;
    int freeSlots() const;
    Album* albumOf(const PicPool* pool);

    PoolControl& control_;
    JobWindow& window_;
    PictureWorkers& workers_;
    const int slots_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Album> albums_;
    std::vector<EndedPicture> ended_; // posted by the workers, not reported yet
    int running_ = 0;                 // every album's
    bool pageSlot_ = false;
    bool pageSlotWanted_ = false;
    bool news_ = false;
    bool stopped_ = false;
    const PicPool* restingPool_ = nullptr; // with one thread: the album whose picture just ended
    Clock::time_point restUntil_{};
};
