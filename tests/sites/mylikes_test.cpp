// The signed-in user's likes when the service's reply goes wrong part way.
#include "../net/localservers.h"
#include "support/qstringprinter.h"
#include "support/servicetest.h"

namespace {

using MyLikesTest = ServiceTest;

// Two whole items, then one whose post never comes: the listing keeps the two and says that
// the list is incomplete.
TEST_F(MyLikesTest, AReplyCutShortKeepsWhatWasWholeAndSaysSo) {
    const std::string reply =
        "//#DWR-REPLY\n"
        "var s0={};var s1={};var s2={};s0.post=s1;s1.id=1;s1.blogId=7;s1.permalink=\"a_1\";"
        "s1.title=\"one\";s1.type=2;s1.blogInfo=s2;s2.blogName=\"blue\";\n"
        "var s3={};var s4={};s3.post=s4;s4.id=2;s4.blogId=7;s4.permalink=\"a_2\";"
        "s4.title=\"two\";s4.type=2;s4.blogInfo=s2;\n"
        "var s5={};s5.post=s9;\n"
        "dwr.engine._remoteHandleCallback('1','0',[s0,s3,s5]);\n";
    HttpServer server([&reply](httplib::Server& routes) {
        routes.Post("/dwr/call/plaincall/PostBean.getFavTrackItem.dwr",
                    [&reply](const httplib::Request&, httplib::Response& response) {
                        response.set_content(reply, "text/javascript");
                    });
    });

    EXPECT_NE(List(QString::fromStdString(server.Url("/like"))), PageFailure::None);
    EXPECT_EQ(AlbumNames(), QStringList({"one", "two"}));
    ASSERT_EQ(window.messages().size(), 1);
    EXPECT_TRUE(window.messages().first().contains(QStringLiteral("不完整（已列出2篇）")))
        << window.messages().first().toStdString();
}

} // namespace
