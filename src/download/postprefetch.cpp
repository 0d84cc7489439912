#include "download/postprefetch.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

// How often a waiting caller looks for news of the reading and for a stop.
constexpr std::chrono::milliseconds LOOK_INTERVAL(100);

} // namespace

// What the reading thread and the run share; the thread keeps its own hold on it.
struct PostPrefetch::Reading {
    std::atomic<bool> cancelled{false};
    std::atomic<int> waitSeconds{0};
    std::atomic<int> waits{0}; // how many waits the reading has begun
};

PostPrefetch::~PostPrefetch() {
    cancel();
}

void PostPrefetch::cancel() {
    if (reading_)
        reading_->cancelled = true;
    // A cancelled reading ends within moments: the page's fetch looks at it while it waits.
    if (thread_.joinable())
        thread_.join();
    reading_.reset();
    page_ = {};
    albumIndex_ = -1;
}

void PostPrefetch::start(int albumIndex, const PageReading& read) {
    if (albumIndex == albumIndex_ && reading_)
        return;
    cancel();
    auto reading = std::make_shared<Reading>();
    ServiceFetch fetch;
    fetch.pageInterval = pageInterval_;
    fetch.stopped = [reading] {
        return reading->cancelled.load();
    };
    fetch.waiting = [reading, news = news_](int seconds) {
        reading->waitSeconds = seconds;
        ++reading->waits;
        if (news)
            news();
    };
    std::packaged_task<ServicePage()> task([read, fetch] { return read(fetch); });
    std::future<ServicePage> page = task.get_future();
    try {
        // The page is ready before the news of it goes out.
        thread_ = std::jthread([task = std::move(task), news = news_]() mutable {
            task();
            if (news)
                news();
        });
    } catch (const std::system_error&) {
        return; // take() reads the page on its own thread instead
    }
    reading_ = std::move(reading);
    page_ = std::move(page);
    albumIndex_ = albumIndex;
    waitsShown_ = 0;
}

bool PostPrefetch::ready() const {
    return !reading_ || page_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void PostPrefetch::tellWaits(const std::function<void(int seconds)>& waiting) {
    if (!reading_ || !waiting)
        return;
    if (const int waits = reading_->waits; waits != waitsShown_) {
        waitsShown_ = waits;
        waiting(reading_->waitSeconds);
    }
}

ServicePage PostPrefetch::take(int albumIndex, const PageReading& read,
                               const std::function<void(int seconds)>& waiting,
                               const StopQuery& stopped) {
    start(albumIndex, read);
    if (!reading_) {
        ServiceFetch fetch;
        fetch.pageInterval = pageInterval_;
        fetch.stopped = stopped;
        fetch.waiting = waiting;
        return read(fetch);
    }
    while (page_.wait_for(LOOK_INTERVAL) != std::future_status::ready) {
        if (stopped && stopped()) {
            cancel();
            return {PageFailure::Stopped};
        }
        tellWaits(waiting);
    }
    ServicePage page = page_.get();
    thread_.join();
    reading_.reset();
    albumIndex_ = -1;
    return page;
}
