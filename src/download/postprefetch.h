#pragma once

#include "sites/servicepage.h"

#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

// How an album's post is read: its post page, or the interface's call for it.
using PageReading = std::function<ServicePage(const ServiceFetch& fetch)>;

// Reads album post pages on a thread of their own, so that the next album's page can arrive
// (at the pace the service allows) while earlier albums download. A reading that is never
// taken is cancelled, and its thread joined, when the next one starts or the prefetch ends.
// news, when given, is called on the reading's thread when a wait on a rate limit begins and
// when the page has arrived.
class PostPrefetch {
  public:
    explicit PostPrefetch(std::chrono::milliseconds pageInterval, std::function<void()> news = {})
        : pageInterval_(pageInterval)
        , news_(std::move(news)) {}
    ~PostPrefetch();
    PostPrefetch(const PostPrefetch&) = delete;
    PostPrefetch& operator=(const PostPrefetch&) = delete;

    // Starts reading albumIndex's post, unless that reading is already under way.
    void start(int albumIndex, const PageReading& read);

    // The album whose page is being read, -1 when none is.
    int reading() const { return reading_ ? albumIndex_ : -1; }
    // Whether take() would return at once: no reading runs, or its page has arrived.
    bool ready() const;
    // Tells waiting of the last wait on a rate limit that began since the last look.
    void tellWaits(const std::function<void(int seconds)>& waiting);

    // Waits for the page of albumIndex (starting its reading when none was started) and takes
    // it. Meanwhile, on the caller's thread, waiting is told of each wait on a rate limit; a
    // stop ends the wait with a page that failed as Stopped.
    ServicePage take(int albumIndex, const PageReading& read,
                     const std::function<void(int seconds)>& waiting, const StopQuery& stopped);

  private:
    struct Reading;
    void cancel();

    const std::chrono::milliseconds pageInterval_;
    const std::function<void()> news_;
    int waitsShown_ = 0;
    int albumIndex_ = -1;
    std::shared_ptr<Reading> reading_;
    std::future<ServicePage> page_;
    std::jthread thread_;
};
