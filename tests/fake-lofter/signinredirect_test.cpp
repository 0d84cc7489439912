// A guarded blog with loginRedirect sends visitors without its cookie to "front/login" instead
// of showing them the login page in place.

#include "fakelofter.h"
#include "support.h"

#include "model/textutils.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using namespace fakelofter;

// Both blogs are guarded and differ in how they turn a visitor away. Their cookies have the same
// name but different values, so the cookie of one doesn't stand for the other's.
Site GuardedBlogs() {
    Site site;
    site.blogs.push_back(GeneratedBlog("redirects", "201", 2, 1));
    site.blogs.back().cookie = "LOFTER_SESS=a";
    site.blogs.back().loginRedirect = true;
    site.blogs.push_back(GeneratedBlog("inplace", "202", 2, 1));
    site.blogs.back().cookie = "LOFTER_SESS=b";
    return site;
}

QString Title(const std::string& body) {
    QString text = Decoded(body);
    return ExtractBetween(text, "<title>", "</title>", EXTRACT_CONSUME);
}

TEST(SignInRedirect, VisitorsWithoutTheCookieAreSentToTheSignInPage) {
    FakeLofter server(GuardedBlogs());
    httplib::Client client(HostOf(server));
    const std::string signInPage = server.baseUrl() + "front/login";
    const auto call = [&](const std::string& id, const httplib::Headers& headers) {
        // Sent to the other blog's address: the call is guarded by the id it names.
        return client.Post("/inplace/dwr/call/plaincall/ArchiveBean.getArchivePostByTime.dwr",
                           headers, ArchiveBody(id, 1800000000000, 50), "text/plain");
    };
    // Walks a second site built by the same calls, which relies on GeneratedBlog giving the same
    // ids and permalinks each time. The temporary site lives until the loop ends, because the
    // loop's reference to its member extends its life.
    for (const Blog& blog : GuardedBlogs().blogs) {
        const std::string home = "/" + blog.name + "/";
        // The three ways into a blog, each tried without a cookie: archive page, archive call and
        // post page.
        const httplib::Result refused[] = {client.Get(home + "view"), call(blog.id, {}),
                                           client.Get(home + "post/" + blog.posts[0].permalink)};
        for (const auto& reply : refused) {
            ASSERT_TRUE(reply);
            // A blog that refuses in place also answers 200, so there the title has to tell the
            // login page from the real one.
            EXPECT_EQ(reply->status, blog.loginRedirect ? 302 : 200) << blog.name;
            EXPECT_EQ(reply->get_header_value("Location"), blog.loginRedirect ? signInPage : "")
                << blog.name;
            if (!blog.loginRedirect) {
                EXPECT_EQ(Title(reply->body), "登录 - LOFTER");
            }
        }
        const httplib::Headers signedIn = {{"Cookie", blog.cookie}};
        EXPECT_EQ(client.Get(home + "view", signedIn)->status, 200) << blog.name;
        EXPECT_EQ(ListedPermalinks(call(blog.id, signedIn)->body).size(), 2u) << blog.name;
    }
    // Three refusals for each of the two blogs. The archive page count below holds just the two
    // signed-in views, as a refused view isn't counted there.
    EXPECT_EQ(server.count(Hit::Guarded), 6);
    EXPECT_EQ(server.count(Hit::ArchivePage), 2);
}

TEST(SignInRedirect, FollowedRedirectEndsOnTheSignInPageWhoseLinkSetsTheCookies) {
    FakeLofter server(GuardedBlogs());
    httplib::Client client(HostOf(server));
    // httplib doesn't follow redirects unless told to, which is why the test above could look at
    // the 302 itself.
    client.set_follow_location(true);
    const auto page = client.Get("/redirects/view");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(Title(page->body), "登录 - LOFTER");
    QString text = Decoded(page->body);
    EXPECT_EQ(ExtractBetween(text, "<a href=\"", "\"", EXTRACT_CONSUME).toStdString(),
              server.baseUrl() + "login");
    EXPECT_EQ(server.count(Hit::SignInPage), 1);

    const auto signIn = client.Get("/login");
    // One sign-in serves the whole site: it sets a cookie for each of the two guarded blogs.
    EXPECT_EQ(signIn->get_header_value_count("Set-Cookie"), 2u);
    // The first record is the original request, answered with the redirect that the client then
    // followed.
    EXPECT_EQ(server.requests().front().status, 302);
}

} // namespace
