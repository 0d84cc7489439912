#include "download/rundispatcher.h"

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
        server_.new_task_queue = [] {
            return new httplib::ThreadPool(32);
        };
        server_.Get(R"(/(pic|gated)/(\d+))",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        serve(request, response);
                    });
        const int port = server_.bind_to_any_port("127.0.0.1");
        base_ = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // One request answered: the server's threads are all up, so that tests can count
        // their own.
        httplib::Client(base_.chopped(1).toStdString()).Get("/ready");
    }

    ~PictureHost() {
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
        return starts_.at(1) - ends_.at(0);
    }

  private:
    void serve(const httplib::Request& request, httplib::Response& response) {
        const int number = std::stoi(request.matches[2]);
        std::unique_lock lock(mutex_);
        started_.push_back(number);
        starts_.push_back(Clock::now());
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

class DispatcherTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        jobs.folder = dir.path() + u'/';
        baseline = ThreadCount();
    }

    void TearDown() override {
        host.open();
        EXPECT_TRUE(WaitFor([this] { return ThreadCount() <= baseline; }));
    }

    // An album of the pictures at the host's paths, each saved as prefix + path's number.
    std::shared_ptr<PicPool> album(std::initializer_list<const char*> paths, int albumIndex = 0,
                                   int threads = 3) const {
        ST_PICJOBLIST list;
        list.folder = jobs.folder;
        for (const char* path : paths) {
            const QString name = QString::fromLatin1(path).replace(u'/', u'-');
            list.append(host.url(QString::fromLatin1(path)), name + QStringLiteral(".jpg"), {});
        }
        return std::make_shared<PicPool>(list, ST_DOWNPARAM{0, 0, uint16_t(threads), 30},
                                         ST_MORESETTINGS{}, albumIndex);
    }

    // Adds the albums and waits for news until every one has ended; returns them in the order
    // they were taken back.
    static std::vector<std::shared_ptr<PicPool>>
    RunAlbums(RunDispatcher& dispatcher, const std::vector<std::shared_ptr<PicPool>>& albums) {
        for (const auto& pool : albums)
            dispatcher.add(pool);
        std::vector<std::shared_ptr<PicPool>> taken;
        while (taken.size() < albums.size()) {
            while (auto pool = dispatcher.takeEnded())
                taken.push_back(pool);
            if (taken.size() < albums.size())
                dispatcher.waitForNews();
        }
        return taken;
    }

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
    ASSERT_EQ(ends.size(), total);
    for (int i = 0; i < total; ++i) {
        EXPECT_EQ(ends[i].done, i + 1);
        EXPECT_EQ(ends[i].total, total);
    }
}

TEST_F(DispatcherTest, SevenJobsOnThreeThreadsStartThreeAndRefillTheSlots) {
    const auto pool =
        album({"gated/0", "gated/1", "gated/2", "gated/3", "gated/4", "gated/5", "gated/6"});
    // More workers than the run may use: the thread-count setting still holds.
    PictureWorkers workers(5);
    RunDispatcher dispatcher(control, window, workers, 3);
    std::thread driver([&] { RunAlbums(dispatcher, {pool}); });

    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 3; }));
    EXPECT_THAT(host.started(), UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(control.runningFolder(), jobs.folder);
    host.open();
    driver.join();

    EXPECT_EQ(host.maxInFlight(), 3);
    EXPECT_EQ(pool->completed(), 7u);
    EXPECT_EQ(pool->failed(), 0u);
    ExpectRisingProgress(window.pictureEnds(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(fileSize(QStringLiteral("gated-%1.jpg").arg(i)), 1000 + i);
}

// The next album fills the threads the first leaves free, yet the albums come back in the
// order they were added, and the pictures of each are counted apart.
TEST_F(DispatcherTest, LaterAlbumsFillFreeThreadsAndEndInOrder) {
    const auto first = album({"gated/1"}, 4);
    const auto second = album({"pic/2", "pic/3"}, 7);
    PictureWorkers workers(3);
    RunDispatcher dispatcher(control, window, workers, 3);
    std::vector<std::shared_ptr<PicPool>> taken;
    std::thread driver([&] { taken = RunAlbums(dispatcher, {first, second}); });

    ASSERT_TRUE(WaitFor([&] { return second->completed() == 2; }));
    EXPECT_EQ(first->completed(), 0u);
    host.open();
    driver.join();

    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], first);
    EXPECT_EQ(taken[1], second);
    const QList<PictureEnd> ends = window.pictureEnds();
    ASSERT_EQ(ends.size(), 3);
    EXPECT_EQ(ends[0].albumIndex, 7);
    EXPECT_EQ(ends[1].albumIndex, 7);
    EXPECT_EQ(ends[1].done, 2);
    EXPECT_EQ(ends[1].total, 2);
    EXPECT_EQ(ends[2].albumIndex, 4);
    EXPECT_EQ(ends[2].done, 1);
    EXPECT_EQ(ends[2].total, 1);
}

// A page read holds one of the slots: pictures take only the others until it lets go. When
// every slot is busy, the next one a picture leaves is kept for the read, though pictures wait.
TEST_F(DispatcherTest, APageReadGetsTheNextSlotAndHoldsIt) {
    const auto pool = album({"pic/0", "gated/1", "gated/2", "gated/3"});
    PictureWorkers workers(2);
    RunDispatcher dispatcher(control, window, workers, 2);
    dispatcher.add(pool);
    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 2; }));
    EXPECT_FALSE(dispatcher.takePageSlot());
    dispatcher.waitForNews(); // pic/0 ends
    EXPECT_TRUE(dispatcher.takePageSlot());
    EXPECT_EQ(dispatcher.waitingPictures(), 2);
    EXPECT_EQ(host.started().size(), 2u);

    dispatcher.releasePageSlot();
    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 3; }));
    host.open();
    while (!dispatcher.takeEnded())
        dispatcher.waitForNews();
    EXPECT_EQ(pool->completed(), 4u);
    EXPECT_EQ(host.maxInFlight(), 2);
}

TEST_F(DispatcherTest, OneThreadRestsBetweenPicturesOfAnAlbum) {
    const auto pool = album({"pic/0", "pic/1"}, 0, 1);
    PictureWorkers workers(1);
    RunDispatcher dispatcher(control, window, workers, 1);
    RunAlbums(dispatcher, {pool});

    EXPECT_EQ(pool->completed(), 2u);
    EXPECT_EQ(host.maxInFlight(), 1);
    EXPECT_GE(host.firstGap(), std::chrono::milliseconds(1900));
}

TEST_F(DispatcherTest, FailuresAreCountedAndASecondAddressStandsIn) {
    jobs.append(host.url(QStringLiteral("pic/1")), QStringLiteral("a.jpg"), {});
    jobs.append(host.url(QStringLiteral("missing")), QStringLiteral("b.jpg"), {});
    jobs.append(host.url(QStringLiteral("missing")) + "\r\n" + host.url(QStringLiteral("pic/3")),
                QStringLiteral("c.jpg"), {});
    const auto pool = std::make_shared<PicPool>(jobs, ST_DOWNPARAM{0, 0, 3, 30});
    PictureWorkers workers(3);
    RunDispatcher dispatcher(control, window, workers, 3);
    RunAlbums(dispatcher, {pool});

    EXPECT_EQ(pool->completed(), 3u);
    EXPECT_EQ(pool->failed(), 1u);
    EXPECT_EQ(fileSize(QStringLiteral("a.jpg")), 1001);
    EXPECT_EQ(fileSize(QStringLiteral("b.jpg")), -1);
    EXPECT_EQ(fileSize(QStringLiteral("c.jpg")), 1003);
    ExpectRisingProgress(window.pictureEnds(), 3);
    int failed = 0;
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

// A stop cuts off the transfers under way in every album: the albums end with them, save
// nothing of them, count them neither done nor failed, and what never started never does.
TEST_F(DispatcherTest, AStopCutsOffEveryAlbumUnderWay) {
    const auto first = album({"gated/0", "gated/1"});
    const auto second = album({"gated/2", "gated/3"});
    PictureWorkers workers(3);
    RunDispatcher dispatcher(control, window, workers, 3);
    std::thread driver([&] { RunAlbums(dispatcher, {first, second}); });
    ASSERT_TRUE(WaitFor([this] { return host.started().size() == 3; }));
    control.requestStop();
    driver.join();
    EXPECT_EQ(first->completed() + second->completed(), 0u);
    EXPECT_EQ(first->failed() + second->failed(), 0u);
    EXPECT_TRUE(window.pictureEnds().isEmpty());
    EXPECT_EQ(host.started().size(), 3u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fileSize(QStringLiteral("gated-%1.jpg").arg(i)), -1);
    EXPECT_TRUE(control.runningFolder().isEmpty());

    // An album that comes after the stop starts nothing and ends at once.
    const auto late = album({"pic/9"});
    dispatcher.add(late);
    EXPECT_EQ(dispatcher.takeEnded(), late);
    EXPECT_EQ(host.started().size(), 3u);
}

} // namespace
