#include "download/downpic.h"

#include "download/downonepic.h"
#include "download/picpool.h"
#include "download/pictureworkers.h"
#include "download/poolcontrol.h"
#include "model/jobwindow.h"
#include "model/trace.h"

#include <algorithm>
#include <vector>

namespace {

// With one thread the host is given a rest between two pictures.
constexpr std::chrono::seconds SINGLE_THREAD_PAUSE(2);

class Coordinator {
  public:
    Coordinator(const std::shared_ptr<PicPool>& pool, PoolControl& control, JobWindow& window,
                PictureWorkers& workers)
        : pool_(pool)
        , control_(control)
        , window_(window)
        , workers_(workers)
        , total_(pool_->jobs.count())
        // The settings never hold 0 threads; a pool without workers would save nothing.
        , slots_(std::min({std::max<int>(pool_->params.threadCount, 1), total_, workers.count()})) {
    }

    void run() {
        if (slots_ <= 0)
            return;
        control_.attach(pool_);
        // A stop that came while the pool was being set up starts no picture at all.
        if (!stop())
            dispatch();
        // Cut off what still runs; nothing of this album outlives its pool.
        pool_->cancel();
        while (running_ > 0)
            report(pool_->waitForEnded(nullptr));
        Trace("OK");
        control_.detach();
    }

  private:
    const std::atomic<bool>& stop() const { return control_.stopFlag(); }

    // Hands the jobs out and tells of each ended picture until every job is done or a stop
    // comes.
    void dispatch() {
        for (int slot = 0; slot < slots_; ++slot)
            startNext(slot);
        while (done_ < total_) {
            const std::vector<PicPool::Ended> ended = pool_->waitForEnded(&stop());
            report(ended);
            if (stop() || !refill(ended))
                return;
        }
    }

    // Tells of each picture that ended, saved or not; a cut-off one is neither.
    void report(const std::vector<PicPool::Ended>& ended) {
        running_ -= int(ended.size());
        for (const PicPool::Ended& picture : ended) {
            Trace("Close Handle:%d", picture.slot);
            if (!picture.cancelled)
                window_.pictureFinished({pool_->albumIndex, pool_->jobs.urls[picture.job],
                                         picture.bytes, picture.failure, ++done_, total_});
        }
    }

    // Gives each freed slot the next job; false when a stop came during the pause.
    bool refill(const std::vector<PicPool::Ended>& ended) {
        for (const PicPool::Ended& picture : ended) {
            if (next_ >= total_)
                continue;
            if (slots_ == 1 && !pool_->pause(SINGLE_THREAD_PAUSE, stop()))
                return false;
            startNext(picture.slot);
        }
        return true;
    }

    void startNext(int slot) {
        const int job = next_++;
        ++running_;
        workers_.give([pool = pool_, job, slot] { DownOnePicFunc(pool, job, slot); });
    }

    std::shared_ptr<PicPool> pool_;
    PoolControl& control_;
    JobWindow& window_;
    PictureWorkers& workers_;
    const int total_;
    const int slots_;
    int next_ = 0;
    int running_ = 0; // pictures given to a worker and not ended yet
    int done_ = 0;
};

} // namespace

void DownPicFunc(const std::shared_ptr<PicPool>& pool, PoolControl& control, JobWindow& window,
                 PictureWorkers& workers) {
    Coordinator(pool, control, window, workers).run();
}
