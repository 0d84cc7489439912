#pragma once

#include "model/fetchfailure.h"
#include "model/picjoblist.h"
#include "settings/moresettings.h"
#include "settings/softdata.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class TransferRate;

// One album's pictures on the run's workers: its own copy of the album's picture jobs and of
// the run's download parameters, and the tally its workers keep. The dispatcher and every task
// it gives a worker hold it by shared_ptr, so a task reads only its own copy of the jobs,
// whatever the driver does to the job list meanwhile.
class PicPool {
  public:
    PicPool(const ST_PICJOBLIST& jobs, const ST_DOWNPARAM& params, const ST_MORESETTINGS& more = {},
            int albumIndex = 0, std::shared_ptr<TransferRate> rate = {})
        : jobs(jobs)
        , params(params)
        , more(more)
        , albumIndex(albumIndex)
        , rate(std::move(rate)) {}

    const ST_PICJOBLIST jobs;
    const ST_DOWNPARAM params;
    const ST_MORESETTINGS more;
    const int albumIndex;
    // The run's bandwidth, shared by the pictures of all its albums; none: no limit.
    const std::shared_ptr<TransferRate> rate;

    struct Ended {
        int job = 0;
        FetchFailure failure = FetchFailure::None;
        qint64 bytes = 0;
        int status = 0;         // of the reply, when one came
        bool cancelled = false; // cut off by cancel(): neither done nor failed
    };

    // A task's last act: its job is done, saved (None) or not, or cut off.
    void workerEnded(const Ended& ended);

    // Cuts off the transfers under way; their tasks end soon after, cancelled.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    uint32_t completed() const;
    uint32_t failed() const;
    // The jobs that ended unsaved so far, with why, in the order they ended.
    std::vector<std::pair<int, PictureFault>> failures() const;

  private:
    mutable std::mutex mutex_;
    uint32_t completed_ = 0;
    std::vector<std::pair<int, PictureFault>> failures_;
    std::atomic<bool> cancelled_{false};
};
