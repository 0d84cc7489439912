/*
 * Runs DownPicFunc against a local HTTP server and checks how many requests overlap, what gets
 * counted, what the window is told and which files appear. A test fills a job list, wraps it in a
 * PicPool and passes it on with a control, a window and workers; the call returns once the pool is
 * over. Tests that look at a pool in mid-run make that call on a second thread and hold the
 * replies behind the host's gate until they have checked. The reply for N has 1000 + N bytes, so a
 * file's size tells which picture it holds.
 */
#include "download/downpic.h"

#include "download/picpool.h"
#include "download/pictureworkers.h"
#include "download/poolcontrol.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"
#include "waitfor.h"

#include <httplib.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using testing::UnorderedElementsAre;

// A picture host: "/pic/N" answers N + 1000 bytes at once, "/gated/N" the same once the gate
// is open; anything else is 404. It notes when each request came and how many ran at once.
class PictureHost {
  public:
    PictureHost() {
        // A gated request blocks its server thread, so the host needs far more threads than a test
        // has transfers; otherwise maxInFlight() would measure the host's limit instead of the
        // pool's. The server takes ownership of the queue.
        server_.new_task_queue = [] {
            return new httplib::ThreadPool(32);
        };
        server_.Get(R"(/(pic|gated)/(\d+))",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        serve(request, response);
                    });
        // Binding comes before the thread starts, so the port is known for base_ and an early
        // connection waits in the backlog instead of being refused.
        const int port = server_.bind_to_any_port("127.0.0.1");
        base_ = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // One request answered: the server's threads are all up, so that tests can count
        // their own.
        httplib::Client(base_.chopped(1).toStdString()).Get("/ready");
    }

    ~PictureHost() {
        // The gate opens first: a handler still waiting on it would keep the server's thread pool
        // from ending, and join() would hang.
        open();
        server_.stop();
        thread_.join();
    }

    QString url(const QString& path) const { return base_ + path; }

    void open() {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }

    std::vector<int> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }

    int maxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

    // From the end of the first reply to the start of the second request.
    Clock::duration firstGap() const {
        std::lock_guard lock(mutex_);
        // Needs two requests begun and one ended, else at() throws. It means a pause only when the
        // requests did not overlap.
        return starts_.at(1) - ends_.at(0);
    }

  private:
    void serve(const httplib::Request& request, httplib::Response& response) {
        const int number = std::stoi(request.matches[2]);
        std::unique_lock lock(mutex_);
        started_.push_back(number);
        starts_.push_back(Clock::now());
        // The wait below gives up the mutex but leaves inFlight_ raised, so held requests add up:
        // three waiting at the gate make the maximum 3.
        maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
        if (request.matches[1] == "gated")
            gate_.wait(lock, [this] { return gateOpen_; });
        --inFlight_;
        ends_.push_back(Clock::now());
        lock.unlock();
        response.set_content(std::string(size_t(1000 + number), 'x'), "image/jpeg");
    }

    httplib::Server server_;
    QString base_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::vector<int> started_;
    std::vector<Clock::time_point> starts_;
    std::vector<Clock::time_point> ends_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

class PoolTest : public testing::Test {
  protected:
    // The host is a member and already running here, so its threads are part of the baseline.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        jobs.folder = dir.path() + u'/';
        baseline = ThreadCount();
    }

    // Opening the gate lets held requests finish even when a test stopped early. The thread count
    // must then fall back to the baseline, so a thread left behind by a test fails it.
    void TearDown() override {
        host.open();
        EXPECT_TRUE(WaitFor([this] { return ThreadCount() <= baseline; }));
    }

    std::shared_ptr<PicPool> makePool(const ST_PICJOBLIST& list, int threads) const {
        return std::make_shared<PicPool>(list, ST_DOWNPARAM{0, 0, uint16_t(threads), 30});
    }

    // Gives -1 for a missing file, which keeps it apart from an empty one.
    qint64 fileSize(const QString& name) const {
        const QFileInfo file(jobs.folder + name);
        return file.exists() ? file.size() : -1;
    }

    QTemporaryDir dir;
    PictureHost host;
    ST_PICJOBLIST jobs;
    PoolControl control;
    RecordingWindow window;
    int baseline = 0;
};

// Each picture's end is told once, counting up to the total.
void ExpectRisingProgress(const QList<PictureEnd>& ends, int total) {
    // A wrong size leaves this function before the loop can index past the end; the calling test
    // goes on.
    ASSERT_EQ(ends.size(), total);
    for (int i = 0; i < total; ++i) {
        EXPECT_EQ(ends[i].done, i + 1);
        EXPECT_EQ(ends[i].total, total);
    }
}

TEST_F(PoolTest, SevenJobsOnThreeThreadsStartThreeAndRefillTheSlots) {
    for (int i = 0; i < 7; ++i)
        jobs.append(host.url(QStringLiteral("gated/%1").arg(i)), QStringLiteral("%1.jpg").arg(i),
                    {});
    const auto pool = makePool(jobs, 3);
    // More workers than the pool may use: the thread-count setting still holds.
    PictureWorkers workers(5);
    std::thread coordinator([&] { DownPicFunc(pool, control, window, workers); });

    // With the gate shut no transfer can end, so exactly the first three jobs are under way, in
    // whatever order they reached the host.
    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 3; }));
    EXPECT_THAT(host.started(), UnorderedElementsAre(0, 1, 2));
    EXPECT_TRUE(control.poolRunning());
    host.open();
    coordinator.join();

    EXPECT_FALSE(control.poolRunning());
    // Read after the run, so it also covers the four jobs that took over freed slots.
    EXPECT_EQ(host.maxInFlight(), 3);
    EXPECT_EQ(pool->completed(), 7u);
    EXPECT_EQ(pool->failed(), 0u);
    ExpectRisingProgress(window.pictureEnds(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(fileSize(QStringLiteral("%1.jpg").arg(i)), 1000 + i);
}

TEST_F(PoolTest, OneThreadRestsBetweenPictures) {
    for (int i = 0; i < 2; ++i)
        jobs.append(host.url(QStringLiteral("pic/%1").arg(i)), QStringLiteral("%1.jpg").arg(i), {});
    const auto pool = makePool(jobs, 1);
    PictureWorkers workers(1);
    DownPicFunc(pool, control, window, workers);

    EXPECT_EQ(pool->completed(), 2u);
    EXPECT_EQ(host.maxInFlight(), 1);
    // The host notes the end before it sends the reply, so the gap holds the sending of the first
    // picture as well as the rest.
    EXPECT_GE(host.firstGap(), std::chrono::milliseconds(1900));
}

TEST_F(PoolTest, FailuresAreCountedAndASecondAddressStandsIn) {
    jobs.append(host.url(QStringLiteral("pic/1")), QStringLiteral("a.jpg"), {});
    jobs.append(host.url(QStringLiteral("missing")), QStringLiteral("b.jpg"), {});
    // One job with two addresses split by a line break: the first answers 404, the second gives
    // 1003 bytes, and the job does not count as failed.
    jobs.append(host.url(QStringLiteral("missing")) + "\r\n" + host.url(QStringLiteral("pic/3")),
                QStringLiteral("c.jpg"), {});
    const auto pool = makePool(jobs, 3);
    PictureWorkers workers(3);
    DownPicFunc(pool, control, window, workers);

    // Completed includes the failed job: 3 ended, 1 of them failed.
    EXPECT_EQ(pool->completed(), 3u);
    EXPECT_EQ(pool->failed(), 1u);
    EXPECT_EQ(fileSize(QStringLiteral("a.jpg")), 1001);
    EXPECT_EQ(fileSize(QStringLiteral("b.jpg")), -1);
    EXPECT_EQ(fileSize(QStringLiteral("c.jpg")), 1003);
    ExpectRisingProgress(window.pictureEnds(), 3);
    int failed = 0;
    // Three threads may end in any order, so the failed picture is found by its failure, not its
    // position.
    for (const PictureEnd& end : window.pictureEnds()) {
        if (end.failure != FetchFailure::None) {
            ++failed;
            EXPECT_EQ(end.url, host.url(QStringLiteral("missing")));
            EXPECT_EQ(end.bytes, 0);
        } else {
            EXPECT_GT(end.bytes, 1000);
        }
    }
    EXPECT_EQ(failed, 1);
}

// A stop cuts off the transfers under way: the pool ends with them, saves nothing of them and
// counts them neither done nor failed; the run's workers then serve the next pool.
TEST_F(PoolTest, AStopCutsOffTheTransfersUnderWayBeforeThePoolEnds) {
    for (int i = 0; i < 3; ++i)
        jobs.append(host.url(QStringLiteral("gated/%1").arg(i)), QStringLiteral("a%1.jpg").arg(i),
                    {});
    const auto stopped = makePool(jobs, 3);
    PictureWorkers workers(3);
    std::thread coordinator([&] { DownPicFunc(stopped, control, window, workers); });
    // The stop must wait until all three requests are held, so that it meets running transfers and
    // not jobs yet to start.
    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 3; }));
    control.requestStop();
    // The gate is still shut, so the coordinator can only return because the transfers were cut
    // off, not because they finished.
    coordinator.join();
    EXPECT_FALSE(control.poolRunning());
    EXPECT_EQ(stopped->completed(), 0u);
    EXPECT_EQ(stopped->failed(), 0u);
    EXPECT_TRUE(window.pictureEnds().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fileSize(QStringLiteral("a%1.jpg").arg(i)), -1);

    // The same control serves the next pool, so the stop is cleared first. That pool asks for
    // ungated pictures, as the gate stays shut until TearDown.
    control.reset();
    ST_PICJOBLIST next;
    next.folder = jobs.folder;
    next.append(host.url(QStringLiteral("pic/10")), QStringLiteral("b0.jpg"), {});
    next.append(host.url(QStringLiteral("pic/11")), QStringLiteral("b1.jpg"), {});
    const auto later = makePool(next, 3);
    // A window of its own keeps this pool's count apart from the stopped one's.
    RecordingWindow laterWindow;
    DownPicFunc(later, control, laterWindow, workers);
    EXPECT_EQ(later->completed(), 2u);
    ExpectRisingProgress(laterWindow.pictureEnds(), 2);
    EXPECT_EQ(fileSize(QStringLiteral("b1.jpg")), 1011);
}

} // namespace
