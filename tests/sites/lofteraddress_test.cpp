#include "sites/blogname.h"
#include "sites/lofteraddress.h"
#include "sites/lofterapp.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* address;
    LofterAddress::Kind kind;
    const char* detail = ""; // the tag, collection id or permalink the address names
};

// What is no tag, collection, like page or post is a blog, on any host but the service's home.
TEST(ReadLofterAddress, NamesABlogOnAnyHostAndTheSourcesByTheirPaths) {
    const AddressCase cases[] = {
        {"http://127.0.0.1:8080/", LofterAddress::Blog},
        {"http://127.0.0.1:8080", LofterAddress::Blog},
        {"http://127.0.0.1:8080/demo/", LofterAddress::Blog},
        {"http://127.0.0.1:8080/post/1a_2b", LofterAddress::Post, "1a_2b"},
        {"http://127.0.0.1:8080/demo/post/1a_2b", LofterAddress::Post, "1a_2b"},
        {"https://blog.example.com/", LofterAddress::Blog},
        {"https://BLOG.EXAMPLE.COM", LofterAddress::Blog},
        {"https://blog.example.com/post/1a_2b", LofterAddress::Post, "1a_2b"},
        {"https://blog.example.com/view", LofterAddress::Blog},
        {"http://user:secret@blog.example.com:81/", LofterAddress::Blog},
        {"http://[::1]:8080/", LofterAddress::Blog},
        {"https://name.lofter.com/", LofterAddress::Blog},
        {"https://Name.LOFTER.com/post/1a_2b", LofterAddress::Post, "1a_2b"},
        {"https://name.lofter.com/demo/post/1a_2b", LofterAddress::Blog},
        {"https://www.lofter.com/", LofterAddress::Other},
        {"https://www.lofter.com", LofterAddress::Other},
        {"http://lofter.com/", LofterAddress::Other},
        {"https://WWW.LOFTER.COM/?from=home", LofterAddress::Other},
        {"https://www.lofter.com/somewhere", LofterAddress::Blog},
        {"http://", LofterAddress::Other},
        {"https://www.lofter.com/tag/%E7%8C%AB/week", LofterAddress::Tag, "猫"},
        {"http://127.0.0.1:8080/tag/猫", LofterAddress::Tag, "猫"},
        {"https://www.lofter.com/like", LofterAddress::MyLikes},
        {"https://www.lofter.com/front/blog/collection/share?collectionId=42",
         LofterAddress::Collection, "42"},
        {"https://www.lofter.com/collection/name/?op=collectionDetail&collectionId=7",
         LofterAddress::Collection, "7"},
    };
    for (const AddressCase& c : cases) {
        const LofterAddress read = ReadLofterAddress(QString::fromUtf8(c.address));
        EXPECT_EQ(read.kind, c.kind) << c.address;
        const QString detail = read.kind == LofterAddress::Tag          ? read.tag
                               : read.kind == LofterAddress::Collection ? read.collectionId
                                                                        : read.permalink;
        EXPECT_EQ(detail, QString::fromUtf8(c.detail)) << c.address;
    }
}

// The interface is asked for a blog only by a name the address gives; the service's home and a
// domain of the blog's own give none.
TEST(AppBlogDomain, IsTheNameTheAddressGivesTheInterface) {
    const QString api = QStringLiteral("http://127.0.0.1:8080/");
    EXPECT_EQ(AppBlogDomain("https://Name.lofter.com\\", api), "name.lofter.com");
    EXPECT_EQ(AppBlogDomain("http://127.0.0.1:8080/demo\\", api), "demo.lofter.com");
    EXPECT_EQ(AppBlogDomain("http://127.0.0.1:8080/\\", api), QString());
    EXPECT_EQ(AppBlogDomain("https://www.lofter.com/somewhere\\", api), QString());
    EXPECT_EQ(AppBlogDomain("https://blog.example.com/\\", api), QString());
}

TEST(BlogNameInArchivePage, ReadsTheNameTheScriptStartsFrom) {
    EXPECT_EQ(BlogNameInArchivePage("<script>window.archive = {blogName: \"demo-1\", "
                                    "pageSize: 50};</script>"),
              "demo-1");
    EXPECT_EQ(BlogNameInArchivePage("var p = {\"blogName\":\"demo\"};"), "demo");
    EXPECT_EQ(BlogNameInArchivePage("blogName='x y'"), QString());
    EXPECT_EQ(BlogNameInArchivePage("<title>归档 - 名字</title>"), QString());
}

} // namespace
