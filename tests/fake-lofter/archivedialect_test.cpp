// The archive call in today's dialect of five parameters and in the old one of three: each blog
// speaks one, and the service fails a call in the other as it fails a malformed one.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <iterator>

namespace {

using namespace fakelofter;

const char* const callPath = "/five/dwr/call/plaincall/ArchiveBean.getArchivePostByTime.dwr";
const std::string failure = "dwr.engine._remoteHandleException(";

Site TwoDialects() {
    Site site;
    site.blogs.push_back(GeneratedBlog("five", "101", 3, 1));
    site.blogs.push_back(GeneratedBlog("three", "102", 3, 1));
    site.blogs.back().archiveParams = 3;
    return site;
}

TEST(ArchiveDialect, EachBlogAnswersItsOwnDialectAndFailsTheOther) {
    FakeLofter server(TwoDialects());
    httplib::Client client(HostOf(server));
    // Posts strictly older than the newest, at most one: a call read from the wrong places
    // lists other posts or none.
    const std::int64_t newest = 1700000000000;
    const struct {
        std::string id;
        int params;
        std::vector<std::string> permalinks; // empty: the remote-call error
    } cases[] = {
        {"101", 5, {"65_1a2b0001"}},
        {"102", 3, {"66_1a2b0001"}}, // sent to the other blog's address, answered by the id
        {"101", 3, {}},
        {"102", 5, {}},
    };
    for (const auto& c : cases) {
        const auto reply =
            client.Post(callPath, ArchiveBody(c.id, newest, 1, c.params), "text/plain");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(ListedPermalinks(reply->body), c.permalinks) << c.id << " in " << c.params;
        EXPECT_EQ(reply->body.find(failure) != std::string::npos, c.permalinks.empty())
            << c.id << " in " << c.params << ": " << reply->body;
    }
    EXPECT_EQ(server.count(Hit::ArchiveCall), 2);
    EXPECT_EQ(server.count(Hit::ArchiveRefused), 2);
}

TEST(ArchiveDialect, UnknownIdListsNothingInEitherDialectAndMalformedCallsFail) {
    FakeLofter server(TwoDialects());
    httplib::Client client(HostOf(server));
    for (int params : {5, 3}) {
        const auto reply =
            client.Post(callPath, ArchiveBody("424242", 1800000000000, 50, params), "text/plain");
        EXPECT_NE(reply->body.find("dwr.engine._remoteHandleCallback('1','0',[]);"),
                  std::string::npos)
            << params << ": " << reply->body;
    }

    const std::string five = ArchiveBody("101", 1800000000000, 50, 5);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string body = five;
        body.replace(body.find(from), from.size(), to);
        return body;
    };
    const std::string malformed[] = {
        replaced("c0-param0=boolean:false", "c0-param0=boolean:true"),
        replaced("c0-param4=boolean:false", "c0-param4=number:0"),
        replaced("c0-param2=number:1800000000000", "c0-param2=1800000000000"),
        replaced("c0-param4=boolean:false\r\n", ""), // four parameters
        replaced("c0-param3", "c0-param5"),          // a gap
        replaced("c0-param4=boolean:false", "c0-param4=boolean:false\r\nc0-param5=number:1"),
        replaced("getArchivePostByTime", "getArchivePostByPage"),
        "c0-param0=number:101",
    };
    for (const std::string& body : malformed) {
        const auto reply = client.Post(callPath, body, "text/plain");
        EXPECT_NE(reply->body.find(failure), std::string::npos) << body;
    }
    EXPECT_EQ(server.count(Hit::ArchiveRefused), static_cast<int>(std::size(malformed)));
    EXPECT_EQ(server.count(Hit::ArchiveCall), 2);
}

} // namespace
