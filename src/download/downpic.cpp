#include "download/downpic.h"

#include "download/downonepic.h"
#include "download/picpool.h"
#include "download/poolcontrol.h"
#include "model/jobwindow.h"
#include "model/trace.h"

#include <QString>

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

// With one thread the host is given a rest between two pictures.
constexpr std::chrono::seconds SINGLE_THREAD_PAUSE(2);

class Coordinator {
  public:
    Coordinator(std::shared_ptr<PicPool> pool, PoolControl& control, JobWindow& window)
        : pool_(std::move(pool))
        , control_(control)
        , window_(window)
        , total_(pool_->jobs.count())
        // The settings never hold 0 threads; a pool without workers would save nothing.
        , slots_(std::min(std::max<int>(pool_->params.threadCount, 1), total_)) {}

    void run() {
        if (slots_.empty())
            return;
        control_.attach(pool_);
        // A stop that came while the pool was being set up starts no worker at all.
        if (!stop())
            dispatch();
        // Workers still running keep the pool alive themselves.
        for (std::thread& worker : slots_) {
            if (worker.joinable())
                worker.detach();
        }
        Trace("OK");
        control_.detach();
    }

  private:
    const std::atomic<bool>& stop() const { return control_.stopFlag(); }

    // Hands the jobs out and tells of each ended picture until every job is done or a stop
    // comes.
    void dispatch() {
        for (int slot = 0; slot < int(slots_.size()); ++slot)
            startNext(slot);
        int done = 0;
        for (;;) {
            const std::vector<PicPool::Ended> ended = pool_->waitForEnded(stop());
            if (stop())
                return;
            for (const PicPool::Ended& picture : ended) {
                window_.pictureFinished({pool_->albumIndex, pool_->jobs.urls[picture.job],
                                         picture.bytes, picture.failure, ++done, total_});
            }
            if (!refill(ended))
                return;
            if (done >= total_)
                return;
        }
    }

    // Gives each freed slot the next job; false when a stop came during the pause.
    bool refill(const std::vector<PicPool::Ended>& ended) {
        for (const PicPool::Ended& picture : ended) {
            const int slot = picture.slot;
            Trace("Close Handle:%d", slot);
            if (slots_[size_t(slot)].joinable())
                slots_[size_t(slot)].join();
            if (next_ >= total_)
                continue;
            if (slots_.size() == 1 && !pool_->pause(SINGLE_THREAD_PAUSE, stop()))
                return false;
            startNext(slot);
        }
        return true;
    }

    // A worker that cannot be created ends its job at once, unsaved, so the pool still ends.
    void startNext(int slot) {
        const int job = next_++;
        try {
            slots_[size_t(slot)] = std::thread(DownOnePicFunc, pool_, job, slot);
        } catch (const std::system_error&) {
            // Never fetched: as unreachable as a host that cannot be connected to.
            pool_->workerEnded({slot, job, FetchFailure::Unreachable});
        }
    }

    std::shared_ptr<PicPool> pool_;
    PoolControl& control_;
    JobWindow& window_;
    const int total_;
    std::vector<std::thread> slots_;
    int next_ = 0;
};

} // namespace

std::thread StartDownPic(std::shared_ptr<PicPool> pool, PoolControl& control, JobWindow& window) {
    try {
        return std::thread(DownPicFunc, std::move(pool), std::ref(control), std::ref(window));
    } catch (const std::system_error&) {
        return {};
    }
}

void DownPicFunc(std::shared_ptr<PicPool> pool, PoolControl& control, JobWindow& window) {
    Coordinator(std::move(pool), control, window).run();
}
