/*
 * Runs NormalPictureAddress over a table of addresses and compares the text it returns, so no
 * picture is fetched. A row pairs an address with the originals flag, because the same address
 * keeps its query with the flag off and loses it with the flag on. Rows that expect their own
 * input back matter as much as the others: they mark where the rewriting has to stop.
 */
#include "sites/pictureaddress.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// For the retired store the first folder becomes the host: nos.netease.com/imglf3/img/a.jpg turns
// into imglf3.lf127.net/img/a.jpg, and the scheme becomes https. Behind a local server's address
// the name moves the same way, but http stays. Host and folder match in either case, while the
// rest of the path keeps its capitals. A port, an escaped digit or a longer host name prevents the
// match.
TEST(NormalPictureAddress, MovesTheRetiredStoreAndCutsQueriesForOriginals) {
    const struct {
        const char* address;
        bool original;
        const char* expected;
    } cases[] = {
        // The retired store, on the internet and below a stand-in's address.
        {"http://nos.netease.com/imglf3/img/a.jpg", false, "https://imglf3.lf127.net/img/a.jpg"},
        {"https://nos.netease.com/imglf/img/a.jpg?w=1", false,
         "https://imglf.lf127.net/img/a.jpg?w=1"},
        {"//nos.netease.com/imglf12/a.jpg", false, "https://imglf12.lf127.net/a.jpg"},
        {"HTTP://NOS.Netease.com/IMGLF3/img/A.jpg", false, "https://imglf3.lf127.net/img/A.jpg"},
        {"http://127.0.0.1:8080/nos.netease.com/imglf3/img/a.jpg", false,
         "http://127.0.0.1:8080/imglf3.lf127.net/img/a.jpg"},
        {"http://127.0.0.1:8080/nos.netease.com/imglf3/img/a.jpg?w=1", true,
         "http://127.0.0.1:8080/imglf3.lf127.net/img/a.jpg"},
        // Not the retired store's picture folders: left as they are.
        {"http://nos.netease.com/other/a.jpg", false, "http://nos.netease.com/other/a.jpg"},
        {"http://nos.netease.com:80/imglf3/a.jpg", false, "http://nos.netease.com:80/imglf3/a.jpg"},
        {"http://nos.netease.com/imglf%33/a.jpg", false, "http://nos.netease.com/imglf%33/a.jpg"},
        {"http://nos.netease.com.evil/imglf3/a.jpg", false,
         "http://nos.netease.com.evil/imglf3/a.jpg"},
        {"http://x/p/nos.netease.com/imglf3/a.jpg", false,
         "http://x/p/nos.netease.com/imglf3/a.jpg"},
        {"https://imglf4.lf127.net/img/b.png?imageView&thumbnail=500x0", false,
         "https://imglf4.lf127.net/img/b.png?imageView&thumbnail=500x0"},
        // The originals option cuts every query, also a second address's; spaces go.
        {"https://imglf4.lf127.net/img/b.png?imageView&thumbnail=500x0", true,
         "https://imglf4.lf127.net/img/b.png"},
        {"http://h/p/c.jpg?imageView&w=500\r\nhttp://nos.netease.com/imglf2/d.jpg?w=1", true,
         "http://h/p/c.jpg\r\nhttps://imglf2.lf127.net/d.jpg"},
        {"  //imglf.lf127.net/a.jpg ", false, "https://imglf.lf127.net/a.jpg"},
        {"", true, ""},
        // Normal already: a second pass changes nothing.
        {"http://nos.netease.com/imglf/nos.netease.com/imglf2/a.jpg", false,
         "https://imglf.lf127.net/nos.netease.com/imglf2/a.jpg"},
        {"https://imglf.lf127.net/nos.netease.com/imglf2/a.jpg", false,
         "https://imglf.lf127.net/nos.netease.com/imglf2/a.jpg"},
        {"https://h/a.jpg\t?imageView", true, "https://h/a.jpg"},
    };
    // One test walks all rows, so the input address is printed with a failure to tell which row it
    // was.
    for (const auto& c : cases) {
        EXPECT_EQ(NormalPictureAddress(QString::fromUtf8(c.address), c.original),
                  QString::fromUtf8(c.expected))
            << c.address;
    }
}

} // namespace
