#include "net/urlparse.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* address;
    const char* expected; // empty: does not parse
};

class ParseUrlTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ParseUrlTest, GivesTheRequestAddress) {
    EXPECT_EQ(ParseUrl(QString::fromUtf8(GetParam().address)), QByteArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseUrlTest,
    testing::Values(AddressCase{"http://blog.example.com/view", "http://blog.example.com/view"},
                    // The list job appends "\" to a blog address, with or without a final "/".
                    AddressCase{"http://blog.example.com/\\view", "http://blog.example.com/view"},
                    AddressCase{"http://blog.example.com\\view", "http://blog.example.com/view"},
                    AddressCase{"http://blog.example.com/\\", "http://blog.example.com/"},
                    AddressCase{"http://blog.example.com/a\\\\b", "http://blog.example.com/a/b"},
                    AddressCase{"http://h.example.com/p?q=a\\b#f\\g",
                                "http://h.example.com/p?q=a\\b#f\\g"},
                    AddressCase{"https://h.example.com:8443/x", "https://h.example.com:8443/x"},
                    AddressCase{"HTTP://h.example.com/", "http://h.example.com/"},
                    AddressCase{"http://h.example.com/相册 1.jpg",
                                "http://h.example.com/%E7%9B%B8%E5%86%8C%201.jpg"},
                    // A host beyond ASCII stays as typed, for libcurl to look up by its
                    // punycode; one with a line break in it is no host.
                    AddressCase{"http://中文.example.com/p", "http://中文.example.com/p"},
                    AddressCase{"http://a%0d%0ab.example.com/", ""},
                    AddressCase{"http://a\r\nb.example.com/", ""},
                    AddressCase{"http://a.example.com\x7f/", ""},
                    AddressCase{"ftp://h.example.com/file", ""},
                    AddressCase{"file:///etc/passwd", ""},
                    AddressCase{"h.example.com/no-scheme", ""}, AddressCase{"http://", ""},
                    AddressCase{"http://h.example.com:99999/", ""}, AddressCase{"", ""}));

} // namespace
