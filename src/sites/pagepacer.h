#pragma once

#include "sites/stoppablepause.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>

// Keeps requests to one host at least an interval apart, whichever thread sends them: the
// service redirects post pages asked for faster than it allows to a rate-limiting page.
class PagePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Waits for the host's next turn and takes it; false when the job was stopped meanwhile.
    // Turns are handed out in the order the callers ask, each interval (and a small margin
    // for the way to the host) after the one before.
    bool waitTurn(const QString& host, std::chrono::milliseconds interval,
                  const StopQuery& stopped);

  private:
    std::mutex mutex_;
    QHash<QString, Clock::time_point> nextTurn_;
};

// The pacer of this process, shared by every job.
PagePacer& ServicePacer();
