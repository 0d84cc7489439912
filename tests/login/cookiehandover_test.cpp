/*
 * Hands browser cookies to the program's jar and checks the line that then stands in the jar's
 * file. The parameterised test builds a QNetworkCookie from a case, passes it on with the host of
 * the page, and looks for the case's line completed with expiry, name and value. The last test
 * covers a cookie that has neither a domain nor a page host to take one from.
 */
#include "cookiehandover.h"
#include "logintest.h"

#include <QNetworkCookie>

namespace {

struct HandOverCase {
    const char* name;
    QString domain;
    QString pageHost;
    QString path;
    bool session;
    bool secure;
    bool httpOnly;
    QByteArray line; // the jar's line without expiry, name and value
};

void PrintTo(const HandOverCase& c, std::ostream* out) {
    *out << c.name;
}

class CookieHandOverTest : public LoginTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(CookieHandOverTest, CookieOfThePageGoesIntoTheJarFile) {
    const HandOverCase& c = GetParam();
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1900000000);
    QNetworkCookie cookie(c.name, "v1");
    cookie.setDomain(c.domain);
    cookie.setPath(c.path);
    // A QNetworkCookie without an expiration date is a session cookie; its line is expected to
    // carry "0" as expiry.
    if (!c.session)
        cookie.setExpirationDate(expiry);
    cookie.setSecure(c.secure);
    cookie.setHttpOnly(c.httpOnly);

    ASSERT_TRUE(HandOverCookie(cookie, c.pageHost));
    const QByteArray expected =
        c.line + '\t' + (c.session ? "0" : "1900000000") + '\t' + c.name + "\tv1\n";
    EXPECT_TRUE(JarFile().contains(expected)) << JarFile().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cookies, CookieHandOverTest,
    ::testing::Values(HandOverCase{"HostOnly", "127.0.0.1", "", "/", false, false, false,
                                   "\n127.0.0.1\tFALSE\t/\tFALSE"},
                      HandOverCase{"WholeDomain", ".lofter.com", "www.lofter.com", "/", false,
                                   false, false, "\n.lofter.com\tTRUE\t/\tFALSE"},
                      HandOverCase{"NoDomainIsThePageHostsAlone", "", "www.lofter.com", "/", false,
                                   false, false, "\nwww.lofter.com\tFALSE\t/\tFALSE"},
                      HandOverCase{"SecureHttpOnlySession", "127.0.0.1", "", "/blog", true, true,
                                   true, "\n#HttpOnly_127.0.0.1\tFALSE\t/blog\tTRUE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, CookieWithoutDomainOrPageHostIsNotKept) {
    EXPECT_FALSE(HandOverCookie(QNetworkCookie("nowhere", "v1"), QString()));
    EXPECT_FALSE(JarFile().contains("nowhere"));
}

} // namespace
