// Post pages asked for too often by one client are refused, as the service refuses fast readers.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace fakelofter;
using Clock = std::chrono::steady_clock;

// The server's limit and the test's own timing both derive from this value: polling every 25 ms
// (interval / 20) and giving up 5 s after the start (10 * interval).
constexpr std::chrono::milliseconds interval(500);
// These index site.blogs, so they must follow the order of the push_back calls in Blogs().
constexpr std::size_t open = 0, stuck = 1; // the blogs

// Members are initialised in the order they are declared: the server is built from site, then the
// client and notice take their address from the running server. Moving server below either of them
// would read it before it exists.
class PostPageRateLimit : public ::testing::Test {
  protected:
    static Site Blogs() {
        Site site;
        site.options.postPageIntervalMs = interval.count();
        site.blogs.push_back(GeneratedBlog("open", "301", 3, 1));
        site.blogs.push_back(GeneratedBlog("stuck", "302", 1, 1));
        // This blog is refused from its very first page, whatever the interval, until the flag is
        // cleared.
        site.blogs.back().rateLimited = true;
        return site;
    }

    httplib::Result PostPage(std::size_t blog, std::size_t post = 0) {
        const Blog& owner = site.blogs[blog];
        return client.Get("/" + owner.name + "/post/" + owner.posts[post].permalink);
    }

    const Site site = Blogs();
    FakeLofter server{site};
    httplib::Client client{HostOf(server)};
    // baseUrl() ends with a slash, so the path is appended without one.
    const std::string notice = server.baseUrl() + "front/blog/post-redirect/rate-limiting";
};

TEST_F(PostPageRateLimit, TooSoonIsRefusedUntilTheIntervalAfterTheLastServedPage) {
    // Taken before the first request goes out, so the span up to the later reply can't come out
    // shorter than the gap the server measured.
    const Clock::time_point asked = Clock::now();
    EXPECT_EQ(PostPage(open, 0)->status, 200);
    // A different post of the same blog, which shows that the interval isn't kept for each post
    // separately.
    const auto tooSoon = PostPage(open, 1);
    EXPECT_EQ(tooSoon->status, 302);
    EXPECT_EQ(tooSoon->get_header_value("Location"), notice);
    EXPECT_FALSE(tooSoon->has_header("Retry-After"));
    EXPECT_EQ(client.Get("/open/view")->status, 200) << "only post pages are limited";

    // Asking again and again: were a refused request to count as served, this would never end.
    std::optional<Clock::time_point> served;
    const Clock::time_point deadline = asked + 10 * interval;
    while (!served && Clock::now() < deadline) {
        if (PostPage(open, 1)->status == 200)
            served = Clock::now();
        else
            std::this_thread::sleep_for(interval / 20);
    }
    ASSERT_TRUE(served) << "still refused long after the interval";
    EXPECT_GE(*served - asked, interval);
    // The first page and the one that ended the loop, which stops at its first success.
    EXPECT_EQ(server.count(Hit::PostPage), 2);
    EXPECT_GE(server.count(Hit::RateLimited), 2);

    const auto page = client.Get(notice.substr(server.baseUrl().size() - 1));
    EXPECT_EQ(page->status, 200);
    EXPECT_TRUE(Decoded(page->body).contains("访问过于频繁"));
    EXPECT_EQ(server.count(Hit::RateLimitPage), 1);
}

TEST_F(PostPageRateLimit, RateLimitedBlogIsRefusedInTheSiteWayUntilLifted) {
    // A 302 is tried with and without Retry-After. The other statuses have no Location and carry
    // the notice in their own body.
    const struct {
        int status;
        std::optional<int> retryAfter;
    } cases[] = {{302, std::nullopt}, {302, 30}, {429, 7}, {503, std::nullopt}};
    for (const auto& c : cases) {
        server.edit([&](Site& site) {
            site.options.rateLimitStatus = c.status;
            site.options.rateLimitRetryAfter = c.retryAfter;
        });
        const auto reply = PostPage(stuck);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        // httplib gives an empty string for an absent header, so comparing with "" checks that
        // none was sent.
        EXPECT_EQ(reply->get_header_value("Location"), c.status == 302 ? notice : "");
        EXPECT_EQ(reply->get_header_value("Retry-After"),
                  c.retryAfter ? std::to_string(*c.retryAfter) : "")
            << c.status;
        if (c.status != 302) {
            EXPECT_TRUE(Decoded(reply->body).contains("访问过于频繁")) << c.status;
        }
    }
    // One refusal for each of the four cases, whichever status it was sent with.
    EXPECT_EQ(server.count(Hit::RateLimited), 4);

    // None of the refusals counted as served, so the first page after the lift is not too soon.
    server.edit([](Site& site) { site.blogs[1].rateLimited = false; });
    EXPECT_EQ(PostPage(stuck)->status, 200);
}

} // namespace
