#include "localservers.h"
#include "net/fetchurl.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A certificate for 127.0.0.1 made at test time; the engine trusts it through
// SKYLARK_CA_BUNDLE, as it trusts the system's store otherwise.
class HttpsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QProcess openssl;
        openssl.start(u"openssl"_qs,
                      {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs,
                       u"ec_paramgen_curve:prime256v1"_qs, u"-nodes"_qs, u"-days"_qs, u"1"_qs,
                       u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-addext"_qs,
                       u"subjectAltName=IP:127.0.0.1"_qs, u"-keyout"_qs, Key(), u"-out"_qs,
                       Certificate()});
        // False as well when openssl cannot be started; the failed assertion then keeps the test
        // body from running without a server.
        ASSERT_TRUE(openssl.waitForFinished(20000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        server = std::make_unique<HttpServer>(
            [](httplib::Server& s) {
                s.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("over tls", "text/plain");
                });
            },
            std::make_unique<httplib::SSLServer>(Certificate().toLocal8Bit().constData(),
                                                 Key().toLocal8Bit().constData()));
    }

    void TearDown() override { qunsetenv("SKYLARK_CA_BUNDLE"); }

    QString Key() const { return folder.filePath(u"key.pem"_qs); }
    QString Certificate() const { return folder.filePath(u"cert.pem"_qs); }

    bool Fetch(CUrlResponse& response) {
        const std::string url = "https" + server->Url("/secure").substr(4);
        ST_URLREQUEST request(QString::fromStdString(url), {}, 5000);
        request.retryDelaySec = 0;
        return FetchUrl(request, response, 0);
    }

    QTemporaryDir folder;
    // Made in SetUp, since the certificate must exist first. Declared after the folder, so it
    // stops before the folder is deleted.
    std::unique_ptr<HttpServer> server;
};

TEST_F(HttpsTest, TrustedCertificateCarriesTheExchange) {
    qputenv("SKYLARK_CA_BUNDLE", Certificate().toLocal8Bit());
    CUrlResponse response;
    ASSERT_TRUE(Fetch(response));
    EXPECT_EQ(response.body, "over tls");
}

TEST_F(HttpsTest, UntrustedCertificateFails) {
    CUrlResponse response;
    EXPECT_FALSE(Fetch(response));
    EXPECT_TRUE(response.body.isEmpty());
}

} // namespace
