/*
 * Exercises HttpClient end to end against a loopback server whose routes echo, fail, stall,
 * redirect or stream on demand. A test sends a request, gets a shared transfer back, and polls the
 * client on its own thread until that transfer is done, then checks status, error, failure kind,
 * headers and body. Server handlers run alongside the test and are steered through atomics:
 * server.release lets the stalled routes go on, and sawPartial tells the large route that the
 * client has seen part of the body. Routes must be in place before the server starts, and URLs are
 * built through the server.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Polling.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using net_test::LoopbackServer;
using net_test::pollUntilDone;
using net_test::waitFor;
using ::testing::HasSubstr;

constexpr size_t kLargeSize = 1 << 20;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.routes();
    // Joins method, X-Test and body with '|', so a request lacking the last two comes back as
    // "GET||". The non-ASCII X-Reply value checks that header bytes pass through unchanged.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "中文");
      res.set_content(req.method + "|" + req.get_header_value("X-Test") + "|" + req.body, "text/plain; charset=utf-8");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content(R"({"error":"nope"})", "application/json");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Keeps the reply back until a test sets server.release, which lets tests time out, abort or
      // wait on a transfer that is known to be unanswered.
      waitFor([this] { return server.release.load(); });
      res.set_content("late", "text/plain");
    });
    s.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("counted", "text/plain");
    });
    s.Get("/redirect",
          [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/echo")); });
    s.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kLargeSize, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Holds the second half back until the client has seen part.
                                 if (offset == kLargeSize / 2)
                                   waitFor([this] { return sawPartial.load() || server.release.load(); });
                                 // Ending a piece at the half makes some call start exactly at
                                 // offset 524288, which the wait above tests for by equality. With
                                 // 64 KiB pieces, eight calls fill the first half and the ninth
                                 // waits.
                                 const size_t end = offset < kLargeSize / 2 ? kLargeSize / 2 : kLargeSize;
                                 const size_t n = std::min<size_t>(end - offset, 64 * 1024);
                                 std::string chunk(n, '\0');
                                 // The period of 251 does not divide the 64 KiB piece size, so
                                 // pieces start on different values (offset 65536 gives 25) and a
                                 // misplaced piece would show.
                                 for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<char>((offset + i) % 251);
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    // /sized/N: N bytes with a Content-Length; /chunked/N: the same without one.
    auto sized = [](const httplib::Request& req, httplib::Response& res) {
      // The body is shared because the chunked provider runs after this handler has returned; the
      // lambda's copy of the pointer keeps the string alive until then.
      auto body = std::make_shared<std::string>(std::stoul(req.matches[2]), 'x');
      if (req.matches[1] == "sized") return res.set_content(*body, "text/plain");
      res.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
        // Sends at most 4096 bytes a call. For 65537 bytes, 16 full pieces are followed by one of
        // a single byte, and done is signalled in the same call as the last piece.
        if (offset < body->size()) sink.write(body->data() + offset, std::min<size_t>(body->size() - offset, 4096));
        if (offset + 4096 >= body->size()) sink.done();
        return true;
      });
    };
    s.Get(R"(/(sized|chunked)/(\d+))", sized);
    ASSERT_TRUE(server.start());
  }

  // A timeout of 0 leaves the client's default in force. The result may be ignored, since the
  // client keeps a running transfer alive itself.
  std::shared_ptr<HttpTransfer> get(const std::string& path, double timeout = 0) {
    HttpRequest request;
    request.url = server.url(path);
    request.timeoutSeconds = timeout;
    return client.send(std::move(request));
  }

  // Declared before the client, so it is destroyed after it and still exists while the client
  // shuts its transfers down.
  LoopbackServer<> server;
  HttpClient client;
  std::atomic<int> hits{0};
  std::atomic<bool> sawPartial{false};
};

TEST_F(HttpClientTest, SendsMethodHeadersAndUtf8BodyAndReadsReply) {
  const std::string body = R"({"name":"拼音 pīnyīn ǚ"})";
  struct Case {
    std::string method;
    std::string expected;
  };
  for (const Case& c : {Case{"GET", "GET|hello|"}, Case{"POST", "POST|hello|" + body}}) {
    SCOPED_TRACE(c.method);
    HttpRequest request;
    request.method = c.method;
    request.url = server.url("/echo");
    request.headers = {{"X-Test", "hello"}, {"Content-Type", "application/json"}};
    if (c.method == "POST") request.body = body;
    auto t = client.send(std::move(request));
    // Even a fast reply is not visible yet: completion is handed over by poll, not by send.
    EXPECT_FALSE(t->done());
    ASSERT_TRUE(pollUntilDone(client, *t));
    EXPECT_EQ(t->error(), "");
    EXPECT_TRUE(t->ok());
    EXPECT_EQ(t->status(), 200);
    EXPECT_EQ(t->text(), c.expected);
    // bytes() counts UTF-8 bytes, as std::string::size does, so the two agree although the POST
    // body has multi-byte characters.
    EXPECT_EQ(t->bytes().size(), c.expected.size());
    // The server sent "X-Reply"; both spellings find it because header lookup ignores case.
    EXPECT_EQ(t->header("x-reply"), "中文");
    EXPECT_EQ(t->header("X-REPLY"), "中文");
    EXPECT_THAT(t->header("Content-Type"), HasSubstr("text/plain"));
    EXPECT_EQ(t->header("X-Missing"), "");
    EXPECT_EQ(t->downloadProgress(), 1.0f);
  }
  EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, StatusOf400OrMoreFailsButKeepsTheBody) {
  for (int code : {400, 404, 500, 503}) {
    SCOPED_TRACE(code);
    auto t = get("/status/" + std::to_string(code));
    ASSERT_TRUE(pollUntilDone(client, *t));
    EXPECT_EQ(t->status(), code);
    EXPECT_EQ(t->error(), "HTTP " + std::to_string(code));
    EXPECT_EQ(t->failure(), HttpFailure::Status);
    EXPECT_FALSE(t->ok());
    EXPECT_EQ(t->text(), R"({"error":"nope"})");
  }
}

// The limit is inclusive: 65536 bytes pass and 65537 fail. Chunked replies announce no length, so
// for them the limit can only be enforced on the bytes as they arrive.
TEST_F(HttpClientTest, BodyOverTheLimitFailsAndIsDropped) {
  constexpr uint64_t kLimit = 64 * 1024;
  struct Case {
    const char* kind;
    uint64_t size;
    bool ok;
  } cases[] = {
      {"sized", kLimit, true},        {"sized", kLimit + 1, false},    {"chunked", kLimit, true},
      {"chunked", kLimit + 1, false}, {"chunked", 50 * kLimit, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size));
    HttpRequest request;
    request.url = server.url("/" + std::string(c.kind) + "/" + std::to_string(c.size));
    request.maxBodyBytes = kLimit;
    auto t = client.send(std::move(request));
    ASSERT_TRUE(pollUntilDone(client, *t));
    EXPECT_EQ(t->ok(), c.ok);
    EXPECT_EQ(t->failure(), c.ok ? HttpFailure::None : HttpFailure::TooLarge);
    if (c.ok) {
      EXPECT_EQ(t->bytes().size(), c.size);
    } else {
      // The number in the message is kLimit written out, so the two must change together.
      EXPECT_EQ(t->error(), "reply larger than 65536 bytes");
      EXPECT_TRUE(t->bytes().empty());
    }
  }
}

TEST_F(HttpClientTest, EmptyOkBodyIsSuccess) {
  auto t = get("/empty");
  ASSERT_TRUE(pollUntilDone(client, *t));
  EXPECT_EQ(t->status(), 200);
  EXPECT_EQ(t->error(), "");
  EXPECT_TRUE(t->bytes().empty());
  EXPECT_EQ(t->text(), "");
}

TEST_F(HttpClientTest, RedirectIsFollowed) {
  auto t = get("/redirect");
  ASSERT_TRUE(pollUntilDone(client, *t));
  EXPECT_EQ(t->error(), "");
  EXPECT_EQ(t->status(), 200);
  EXPECT_EQ(t->text(), "GET||");
  EXPECT_EQ(t->header("x-reply"), "中文");
  // Only the final reply's headers are kept; the Location of the redirect itself must not show
  // through.
  EXPECT_EQ(t->header("location"), "");
}

TEST_F(HttpClientTest, ConnectionRefusedIsATransportError) {
  // A bound socket that never listens: connecting to its port is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The zeroed address asked for port 0, so the system picked a free one; this reads it back. The
  // socket stays open until the transfer ends, so no other process can take the port and answer.
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  auto t = client.send(std::move(request));
  ASSERT_TRUE(pollUntilDone(client, *t));
  ::close(fd);
  EXPECT_EQ(t->status(), 0);
  // Leaves out the first letter so that both "Connect" and "connect" match.
  EXPECT_THAT(t->error(), HasSubstr("onnect"));
  EXPECT_EQ(t->failure(), HttpFailure::Connect);
  EXPECT_TRUE(t->bytes().empty());
}

TEST_F(HttpClientTest, TimeOutIsAnError) {
  // Per request, then through the client's default.
  auto perRequest = get("/slow", 0.2);
  ASSERT_TRUE(pollUntilDone(client, *perRequest));
  client.setDefaultTimeout(0.2);
  auto byDefault = get("/slow");
  ASSERT_TRUE(pollUntilDone(client, *byDefault));
  for (const auto& t : {perRequest, byDefault}) {
    EXPECT_THAT(t->error(), HasSubstr("timed out"));
    EXPECT_EQ(t->failure(), HttpFailure::Timeout);
    EXPECT_EQ(t->text(), "");
  }
}

TEST_F(HttpClientTest, DownloadProgressRisesToOne) {
  auto t = get("/large");
  float last = 0;
  bool monotonic = true;
  for (int i = 0; i < 4000 && !t->done(); ++i) {
    client.poll();
    const float p = t->downloadProgress();
    monotonic = monotonic && p >= last && p <= 1.0f;
    // Setting the flag is what releases the second half of the body, so progress has to be
    // reported strictly between 0 and 1 while the transfer is still running.
    if (p > 0 && p < 1) sawPartial = true;
    last = p;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(t->done());
  EXPECT_EQ(t->error(), "");
  EXPECT_TRUE(sawPartial);
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(t->downloadProgress(), 1.0f);
  ASSERT_EQ(t->bytes().size(), kLargeSize);
  // The index is the byte's offset in the whole body, so the last byte, at 1048575, must be 148.
  EXPECT_EQ(t->bytes()[kLargeSize - 1], (kLargeSize - 1) % 251);
}

// Waiting and delivering are separate steps: waitForReply only reports that a reply is ready, and
// the transfer changes state in poll. Calling it again with 0 seconds shows that it does not use
// the reply up.
TEST_F(HttpClientTest, WaitForReplyEndsWhenAReplyIsReady) {
  auto t = get("/slow");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.waitForReply(0.1)) << "nothing has come";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  server.release = true;
  EXPECT_TRUE(client.waitForReply(10));
  EXPECT_FALSE(t->done()) << "handed over by the next poll";
  EXPECT_TRUE(client.waitForReply(0)) << "still ready";
  client.poll();
  EXPECT_TRUE(t->done());
  EXPECT_EQ(t->text(), "late");
}

TEST_F(HttpClientTest, AbortEndsTheTransferAtOnce) {
  auto t = get("/slow");
  for (int i = 0; i < 5; ++i) client.poll();
  EXPECT_EQ(client.active(), 1u);
  t->abort();
  EXPECT_TRUE(t->done());
  EXPECT_EQ(t->error(), "aborted");
  EXPECT_EQ(t->failure(), HttpFailure::Aborted);
  // Checked before any further poll, so abort itself must take the transfer off the client's
  // active count.
  EXPECT_EQ(client.active(), 0u);
  t->abort();  // no effect once done
  // A later poll must not replace the "aborted" result with another one.
  client.poll();
  EXPECT_EQ(t->error(), "aborted");
}

TEST_F(HttpClientTest, TransfersOutliveTheirCallersAndTheirClient) {
  // Fire and forget: the client keeps the transfer running.
  get("/count");
  // No transfer pointer is held here, so the active count is the only sign of completion; hits
  // then proves that the request reached the server exactly once.
  for (int i = 0; i < 2000 && client.active() > 0; ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(client.active(), 0u);
  EXPECT_EQ(hits, 1);

  // Kept after completion, and in flight when the client goes away.
  auto other = std::make_unique<HttpClient>();
  HttpRequest finished;
  finished.url = server.url("/count");
  auto kept = other->send(finished);
  ASSERT_TRUE(pollUntilDone(*other, *kept));
  HttpRequest pending;
  pending.url = server.url("/slow");
  auto orphan = other->send(pending);
  auto aborted = other->send(pending);
  other->poll();
  aborted->abort();
  // Destroys the client with one transfer finished, one in flight and one aborted. The finished
  // and aborted ones keep their results, while the one in flight is ended with an error, so its
  // holder does not wait forever.
  other.reset();

  EXPECT_EQ(kept->text(), "counted");
  EXPECT_EQ(kept->error(), "");
  EXPECT_TRUE(orphan->done());
  EXPECT_FALSE(orphan->error().empty());
  // Aborting after the client is gone must have no effect: the transfer is already done and keeps
  // its first error.
  orphan->abort();
  EXPECT_NE(orphan->error(), "aborted");
  EXPECT_EQ(aborted->error(), "aborted");
}

TEST(HttpClientSetup, BadUrlFailsWithoutAServer) {
  HttpClient client;
  // An empty URL, two schemes other than HTTP and an unclosed IPv6 bracket. Each must end in an
  // error, whether send reports it or a later poll does.
  for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/hostname", "http://[nope"}) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.url = url;
    auto t = client.send(std::move(request));
    ASSERT_TRUE(pollUntilDone(client, *t));
    EXPECT_FALSE(t->error().empty());
    EXPECT_TRUE(t->bytes().empty());
  }
}

}  // namespace
}  // namespace engine
