// The count of requests answered at once, which the benchmarks read from the log to tell how
// many connections a downloader had busy at the same time.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace fakelofter;

class RequestsAtOnce : public ::testing::Test {
  protected:
    void Serve(int delayMs, int rateKBps) {
        Site site;
        site.options.delayMs = delayMs;
        site.options.rateKBps = rateKBps;
        site.blogs.push_back(GeneratedBlog("gen", "401", 2, 3));
        server = std::make_unique<FakeLofter>(std::move(site), 0, [this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        for (const std::string& url : server->pictureUrls(true))
            paths.push_back(url.substr(server->baseUrl().size() - 1));
    }

    bool Fetch(const std::string& path) {
        httplib::Client client(HostOf(*server));
        const httplib::Result result = client.Get(path);
        return result && result->status == 200;
    }

    // The number each log line ends with ("... 12.3 ms N at once"), sorted, once there are as
    // many lines as requests: a reply is logged after the client has it.
    std::vector<int> Logged(std::size_t requests) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::unique_lock lock(linesMutex);
        while (lines.size() < requests && std::chrono::steady_clock::now() < deadline) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.lock();
        }
        std::vector<int> counts;
        for (const std::string& line : lines) {
            const std::string suffix = " at once";
            EXPECT_TRUE(line.ends_with(suffix)) << line;
            const std::string head = line.substr(0, line.size() - suffix.size());
            counts.push_back(std::stoi(head.substr(head.rfind(' ') + 1)));
        }
        std::sort(counts.begin(), counts.end());
        return counts;
    }

    std::mutex linesMutex;
    std::vector<std::string> lines;
    std::unique_ptr<FakeLofter> server; // stopped before the lines go
    std::vector<std::string> paths;
};

TEST_F(RequestsAtOnce, RequestsWaitingTogetherAreCountedTogether) {
    Serve(500, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < 3; ++i)
        clients.emplace_back([this, i] { EXPECT_TRUE(Fetch(paths[i])); });
    for (std::thread& client : clients)
        client.join();
    EXPECT_TRUE(Fetch(paths[3]));

    EXPECT_EQ(server->mostAtOnce(), 3);
    // The three together, then the one alone.
    EXPECT_EQ(Logged(4), std::vector<int>({1, 1, 2, 3}));
}

// A paced reply waits out its last piece's share of time after sending it; a client that has
// the whole reply and asks again on a new connection meanwhile is still one request at a time.
TEST_F(RequestsAtOnce, ARequestAfterTheWholeReplyIsNotCountedWithIt) {
    Serve(0, 50);
    for (const std::string& path : paths)
        EXPECT_TRUE(Fetch(path));

    EXPECT_EQ(server->mostAtOnce(), 1);
    EXPECT_EQ(Logged(paths.size()), std::vector<int>(paths.size(), 1));
}

} // namespace
