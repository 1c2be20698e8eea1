/*
 * Checks which redirects the HTTP client follows, first as a plain table and then over real
 * loopback servers, one plain and one TLS. The suite makes a single certificate that serves both
 * as the TLS server's identity and as the client's trusted root. Each server can redirect to the
 * other, so a request can be driven from http to https and back. Transfers advance only while the
 * client is polled, which the fixture's helper does before a result is read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Polling.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using net_test::LoopbackServer;
using net_test::pollUntilDone;
using ::testing::HasSubstr;

// The scheme is matched without regard to case and after leading blanks. A URL with no scheme, or
// an empty one, gets the wider "http,https" list.
TEST(HttpRedirectPolicy, HttpsOriginalsOnlyFollowHttps) {
  const std::pair<const char*, std::string_view> table[] = {
      {"https://example.com/a", "https"},     {"HTTPS://example.com/a", "https"}, {"  https://example.com", "https"},
      {"http://example.com/a", "http,https"}, {"example.com/a", "http,https"},    {"", "http,https"},
  };
  for (const auto& [url, protocols] : table) EXPECT_EQ(allowedRedirectProtocols(url), protocols) << url;
}

// Real TLS on loopback with a throw-away self-signed certificate made by the openssl tool.
class HttpsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("engine-net-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key() + "' -out '" + cert() + "' >/dev/null 2>&1";
    haveCert_ = std::system(cmd.c_str()) == 0 && std::filesystem::exists(cert());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  static std::string cert() { return (dir_ / "cert.pem").string(); }
  static std::string key() { return (dir_ / "key.pem").string(); }

  void SetUp() override {
    if (!haveCert_) GTEST_SKIP() << "openssl tool not available";
    tls = std::make_unique<LoopbackServer<httplib::SSLServer>>(cert().c_str(), key().c_str());
    ASSERT_TRUE(tls->routes().is_valid());
    plain.routes().Get("/target",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    // The target URL is built when a request arrives, since neither server has been started at
    // this point.
    plain.routes().Get("/up", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(tls->url("/target", "https"));
    });
    tls->routes().Get("/target",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    tls->routes().Get(
        "/down", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.url("/target")); });
    ASSERT_TRUE(plain.start());
    ASSERT_TRUE(tls->start());
    client.setCaFile(cert());
  }

  // Takes the client as a parameter so that a test can pass one without the fixture's CA file.
  std::shared_ptr<HttpTransfer> get(HttpClient& c, const std::string& url) {
    HttpRequest request;
    request.url = url;
    auto t = c.send(std::move(request));
    EXPECT_TRUE(pollUntilDone(c, *t));
    return t;
  }

  static inline std::filesystem::path dir_;
  static inline bool haveCert_ = false;
  LoopbackServer<> plain;
  // Made in SetUp because its constructor needs the certificate files, which exist only if the
  // openssl command worked.
  std::unique_ptr<LoopbackServer<httplib::SSLServer>> tls;
  HttpClient client;
};

TEST_F(HttpsTest, VerifiesPeerAndFollowsOnlySafeRedirects) {
  auto secure = get(client, tls->url("/target", "https"));
  EXPECT_EQ(secure->error(), "");
  EXPECT_EQ(secure->text(), "secure");

  auto upgraded = get(client, plain.url("/up"));
  EXPECT_EQ(upgraded->error(), "");
  EXPECT_EQ(upgraded->text(), "secure");

  auto downgraded = get(client, tls->url("/down", "https"));
  EXPECT_THAT(downgraded->error(), HasSubstr("redirect refused"));
  // The refusal must come before the plain server's body is delivered, not just add an error to
  // it.
  EXPECT_NE(downgraded->text(), "plain");

  // Without the certificate as a trusted root, verification refuses the server.
  HttpClient untrusting;
  auto refused = get(untrusting, tls->url("/target", "https"));
  EXPECT_FALSE(refused->error().empty());
  EXPECT_EQ(refused->text(), "");
}

}  // namespace
}  // namespace engine
