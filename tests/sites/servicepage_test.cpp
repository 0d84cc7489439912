#include "sites/servicepage.h"

#include "net/bodydecoding.h"
#include "net/localservers.h"
#include "sites/pagepacer.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The service's pages as today's LOFTER answers them, on 127.0.0.1.
class ServicePageTest : public testing::Test {
  protected:
    ServicePageTest()
        : server([this](httplib::Server& routes) { Route(routes); }) {
        // Millisecond waits keep the retry tests short. The callback still gets whole seconds, so
        // a 20 ms wait is recorded as 1, not 0.
        fetch.firstWait = 20ms;
        fetch.longestWait = 40ms;
        fetch.waiting = [this](int seconds) {
            waits.push_back(seconds);
        };
    }

    void Route(httplib::Server& routes) {
        routes.Get("/page", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("<p>帖子</p>", "text/html; charset=utf-8");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect("/page");
        });
        // Absolute, on the real service: it must be recognised without being visited.
        routes.Get("/guarded", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect("https://www.lofter.com/front/login?from=post");
        });
        routes.Get("/front/login", [](const httplib::Request&, httplib::Response& reply) {
            // The answer has status 200, so the status alone cannot tell the sign-in page from a
            // wanted one.
            reply.set_content("登录", "text/html");
        });
        routes.Post("/call", [](const httplib::Request&, httplib::Response& reply) {
            // A relative address, unlike the one /guarded gives, and one this server does answer.
            reply.set_redirect("/front/login");
        });
        routes.Get("/busy", [this](const httplib::Request&, httplib::Response& reply) {
            // Each request uses up one refusal: with 3, the first three are redirected and the
            // fourth gets the page. Once below zero the counter keeps choosing the page.
            if (refusals-- > 0)
                reply.set_redirect("https://www.lofter.com/front/blog/post-redirect/"
                                   "rate-limiting");
            else
                reply.set_content("到了", "text/html; charset=utf-8");
        });
        routes.Get("/throttled", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 429;
            reply.set_header("Retry-After", "0");
        });
        routes.Get("/down",
                   [](const httplib::Request&, httplib::Response& reply) { reply.status = 503; });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 500;
            reply.set_content("<html>error</html>", "text/html");
        });
        routes.Get("/silent", [](const httplib::Request&, httplib::Response& reply) {
            // Outlasts the 200 ms pageTimeout that the test of this route sets.
            std::this_thread::sleep_for(1s);
            reply.set_content("late", "text/plain");
        });
        routes.Get("/paced", [this](const httplib::Request&, httplib::Response& reply) {
            // Handlers run on the server's threads, so the list is changed under a lock.
            const std::lock_guard lock(arrivalsMutex);
            arrivals.push_back(Clock::now());
            reply.set_content("ok", "text/plain");
        });
    }

    // Without postData the request reaches the Get routes, with it the Post route. The settings in
    // fetch are passed along at the call, so a test has to change them first.
    ServicePage Fetch(const std::string& path, QByteArray postData = {}) {
        ServiceRequest request;
        request.url = QString::fromStdString(server.Url(path));
        request.postData = std::move(postData);
        request.textOptions = TEXT_UTF8;
        return FetchServicePage(request, fetch);
    }

    // The handlers use these three members through this. Declared before server, they are
    // constructed before it and destroyed after it, so no handler can outlive them.
    std::atomic<int> refusals{0};
    std::mutex arrivalsMutex;
    std::vector<Clock::time_point> arrivals;
    HttpServer server;
    ServiceFetch fetch;
    // Grows over all fetches of one test, in the order of their waits.
    std::vector<int> waits;
};

TEST_F(ServicePageTest, APageIsReadThroughOrdinaryRedirects) {
    const ServicePage page = Fetch("/moved");
    EXPECT_EQ(page.failure, PageFailure::None);
    EXPECT_EQ(page.text, QStringLiteral("<p>帖子</p>"));
    // An ordinary redirect must not be mistaken for a rate limit, which would have been waited
    // out.
    EXPECT_TRUE(waits.empty());
}

TEST_F(ServicePageTest, TheSignInPageIsNeverTakenForThePage) {
    // Three ways to the sign-in page: an absolute redirect, the page itself, and a relative
    // redirect in answer to a POST.
    EXPECT_EQ(Fetch("/guarded").failure, PageFailure::SignInNeeded);
    EXPECT_EQ(Fetch("/front/login").failure, PageFailure::SignInNeeded);
    EXPECT_EQ(Fetch("/call", "callCount=1").failure, PageFailure::SignInNeeded);
}

TEST_F(ServicePageTest, ARateLimitIsWaitedOutAndThePageAskedForAgain) {
    // Three refusals cost three waits: the first is firstWait, and the later ones stay at
    // longestWait.
    refusals = 3;
    const ServicePage page = Fetch("/busy");
    EXPECT_EQ(page.failure, PageFailure::None);
    EXPECT_EQ(page.text, QStringLiteral("到了"));
    // 20, 40, 40 ms, each shown as the whole seconds it takes.
    EXPECT_EQ(waits, std::vector<int>({1, 1, 1}));
}

TEST_F(ServicePageTest, ALimitThatOutlastsTheRetriesRefusesThePage) {
    // Two retries mean two waits before a fetch gives up, so the three fetches below leave six
    // entries: 1, 1 for /busy, 0, 0 for /throttled and 1, 1 for /down. A 503 is thus treated like
    // a 429.
    fetch.retries = 2;
    refusals = 100;
    EXPECT_EQ(Fetch("/busy").failure, PageFailure::RateLimited);
    EXPECT_EQ(Fetch("/throttled").failure, PageFailure::RateLimited);
    EXPECT_EQ(Fetch("/down").failure, PageFailure::RateLimited);
    // Retry-After: 0 is taken at its word.
    EXPECT_EQ(waits, std::vector<int>({1, 1, 0, 0, 1, 1}));
}

TEST_F(ServicePageTest, ErrorsAreFailuresNeverPages) {
    // Unlike a 503, a 500 is reported as a server error, and the HTML sent with it must not come
    // back as text.
    const ServicePage broken = Fetch("/broken");
    EXPECT_EQ(broken.failure, PageFailure::ServerError);
    EXPECT_EQ(broken.status, 500);
    EXPECT_TRUE(broken.text.isEmpty());

    ServiceRequest nowhere;
    // Nothing is expected to listen on port 1, so the connection itself fails.
    nowhere.url = QStringLiteral("http://127.0.0.1:1/page");
    EXPECT_EQ(FetchServicePage(nowhere, fetch).failure, PageFailure::Unreachable);

    fetch.pageTimeout = 200ms;
    EXPECT_EQ(Fetch("/silent").failure, PageFailure::Unreachable);
}

TEST_F(ServicePageTest, AStopEndsTheWaitAtOnce) {
    // A wait that ran its full 60 s would break the 30 s bound below, so passing shows that it was
    // cut short.
    fetch.firstWait = 60s;
    std::atomic<bool> stop{false};
    fetch.stopped = [&stop] {
        return stop.load();
    };
    // Replaces the recording callback. The stop is raised only when a wait is announced, so the
    // fetch gets as far as its first refusal.
    fetch.waiting = [&stop](int) {
        stop = true;
    };
    refusals = 100;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Fetch("/busy").failure, PageFailure::Stopped);
    EXPECT_LT(Clock::now() - start, 30s);
}

TEST_F(ServicePageTest, PacedPagesOfOneHostKeepTheirInterval) {
    // The first request may leave at once and the other two each wait a turn: 2 × 200 ms gives the
    // 400 ms checked below.
    fetch.pageInterval = 200ms;
    ServiceRequest request;
    request.url = QString::fromStdString(server.Url("/paced"));
    request.paced = true;
    // Requests leave at their turns; when they arrive depends on the way, so the turns are
    // measured where they are kept.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(FetchServicePage(request, fetch).failure, PageFailure::None);
    EXPECT_GE(Clock::now() - start, 400ms);
    EXPECT_EQ(arrivals.size(), 3u);
}

TEST(PagePacer, TurnsOfOneHostFollowEachOtherAndHostsAreApart) {
    PagePacer pacer;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(pacer.waitTurn("a", 100ms, {}));
    EXPECT_TRUE(pacer.waitTurn("b", 100ms, {}));
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_TRUE(pacer.waitTurn("a", 100ms, {}));
    EXPECT_GE(Clock::now() - start, 100ms);
    // The next turn of "a" would be a long way off, but the stop function answers true, so the
    // wait is given up and reported as false.
    EXPECT_FALSE(pacer.waitTurn("a", 10s, [] { return true; }));
}

} // namespace
