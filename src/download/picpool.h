#pragma once

#include "model/fetchfailure.h"
#include "model/picjoblist.h"
#include "settings/moresettings.h"
#include "settings/softdata.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

// One album's pictures on the run's workers: its own copy of the album's picture jobs and of
// the run's download parameters, and the tally its workers keep. The coordinator and every
// task it gives a worker hold it by shared_ptr, so a task reads only its own copy of the jobs,
// whatever the driver does to the job list meanwhile.
class PicPool {
  public:
    PicPool(const ST_PICJOBLIST& jobs, const ST_DOWNPARAM& params, const ST_MORESETTINGS& more = {},
            int albumIndex = 0)
        : jobs(jobs)
        , params(params)
        , more(more)
        , albumIndex(albumIndex) {}

    const ST_PICJOBLIST jobs;
    const ST_DOWNPARAM params;
    const ST_MORESETTINGS more;
    const int albumIndex;

    struct Ended {
        int slot = 0;
        int job = 0;
        FetchFailure failure = FetchFailure::None;
        qint64 bytes = 0;
        bool cancelled = false; // cut off by cancel(): neither done nor failed
    };

    // A task's last act: its job is done, saved (None) or not, and its slot is free.
    void workerEnded(const Ended& ended);

    // Blocks until a task has ended or stop (when given) is set; returns the tasks ended since
    // the last call, in the order they ended.
    std::vector<Ended> waitForEnded(const std::atomic<bool>* stop);

    // Cuts off the transfers under way; their tasks end soon after, cancelled.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // Waits the pause out, or less when stop is set meanwhile; false when stopped.
    bool pause(std::chrono::milliseconds duration, const std::atomic<bool>& stop);

    // Makes a waiting coordinator look at its stop flag again.
    void wake();

    uint32_t completed() const;
    uint32_t failed() const;
    // The jobs that ended unsaved so far, with why, in the order they ended.
    std::vector<std::pair<int, FetchFailure>> failures() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Ended> ended_;
    uint32_t completed_ = 0;
    std::vector<std::pair<int, FetchFailure>> failures_;
    std::atomic<bool> cancelled_{false};
};
