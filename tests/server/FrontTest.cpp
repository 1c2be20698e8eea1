// The connection front over loopback: slow senders, the per-address cap, request framing,
// uploads answered after their commit, and uploads from many connections at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "AppReader.h"
#include "Support.h"
#include "server/PgStore.h"
#include "server/RequestFrame.h"
#include "server/SqliteStore.h"

namespace pinyin::server::test {
namespace {

using nlohmann::json;

// A raw client connection, bound to `from` (any 127.x.y.z address reaches the server).
class RawClient {
 public:
  RawClient(int port, const char *from = "127.0.0.1", int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient &) = delete;
  RawClient &operator=(const RawClient &) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string &bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // The next whole reply (header and Content-Length body); empty when the server closes first.
  std::string reply() {
    while (true) {
      std::size_t end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        std::smatch m;
        std::string header = buffer_.substr(0, end);
        if (std::regex_search(header, m, std::regex("Content-Length: ([0-9]+)", std::regex::icase)))
          length = std::stoul(m[1]);
        if (buffer_.size() >= end + 4 + length) {
          std::string whole = buffer_.substr(0, end + 4 + length);
          buffer_.erase(0, whole.size());
          return whole;
        }
      }
      if (!readSome()) return {};
    }
  }
  // Reads one byte if one is here; false once the server has closed.
  bool takeByte() {
    char byte;
    ssize_t n = ::recv(fd_, &byte, 1, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) eof_ = true;
    if (n == 1) ++taken_;
    return !eof_;
  }
  std::size_t taken() const { return taken_; }
  bool closed() const { return eof_; }
  // True once the server has closed the connection (waits up to a generous bound).
  bool closedByServer() {
    for (int i = 0; i < 300; ++i)
      if (closedWithin(100)) return true;
    return false;
  }
  // True when the server closes the connection within `waitMs`.
  bool closedWithin(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (!eof_ && ::poll(&p, 1, waitMs) > 0) readSome();
    return eof_;
  }

 private:
  bool readSome() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 10'000) <= 0) return false;
    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  bool connected_ = false;
  bool eof_ = false;
  std::string buffer_;
  std::size_t taken_ = 0;
};

int statusOf(const std::string &reply) {
  return reply.size() > 12 && reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

const std::string kVersionRequest = "GET /res/01aVer.conf HTTP/1.1\r\nHost: x\r\n\r\n";

ServerSetup withContent(const TempDir &content, FrontLimits limits) {
  writeFile(content / "01aVer.conf", "version=3");
  ServerSetup setup;
  setup.content = content.path();
  setup.limits = limits;
  return setup;
}

// Clients that send their header a line at a time hold no request thread: with four
// request threads and 32 such clients, other requests are still answered, and a request
// that is not all here by its deadline is dropped however steadily its bytes trickle in.
TEST(ServerFront, SlowSendersDoNotStopOtherRequests) {
  TempDir content;
  FrontLimits limits;
  limits.threads = 4;
  limits.requestDeadline = std::chrono::milliseconds(1500);
  TestServer server(withContent(content, limits));

  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->send("GET /res/01aVer.conf HTTP/1.1\r\n"));
  }
  for (int round = 0; round < 3; ++round) {
    for (auto &c : slow) c->send("X-Slow-" + std::to_string(round) + ": 1\r\n");
    auto res = server.client().Get("/res/01aVer.conf");
    ASSERT_TRUE(res) << "round " << round;
    EXPECT_EQ(res->body, "version=3");
  }

  // A client that keeps sending a line now and then is still cut off at the deadline.
  RawClient trickle(server.port());
  ASSERT_TRUE(trickle.send("GET /res/01aVer.conf HTTP/1.1\r\n"));
  bool closed = false;
  for (int i = 0; i < 300 && !closed; ++i)
    closed = !trickle.send("X-Trickle: " + std::to_string(i) + "\r\n") || trickle.closedWithin(100);
  EXPECT_TRUE(closed) << "a request trickling in was never cut off";
  for (auto &c : slow) EXPECT_TRUE(c->closedByServer());
  auto after = server.client().Get("/res/01aVer.conf");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

// Clients that take a large reply a byte at a time hold no request thread: with four
// request threads and 32 such clients, other requests are still answered, and each slow
// reply is cut off at the reply time-out, long before the client has taken the file.
TEST(ServerFront, SlowReadersDoNotStopOtherRequests) {
  TempDir content;
  constexpr std::size_t kFileBytes = 8 << 20;
  writeFile(content / "big.tesmo", std::string(kFileBytes, 'p'));
  FrontLimits limits;
  limits.threads = 4;
  limits.replyTimeout = std::chrono::milliseconds(1500);
  TestServer server(withContent(content, limits));

  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.1", 4096));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->send("GET /res/big.tesmo HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  std::atomic<bool> done = false;
  std::thread readers([&] {
    // Until the server cuts them all off (or a generous bound runs out).
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < giveUp) {
      bool open = false;
      for (auto &c : slow) open = c->takeByte() || open;
      if (!open) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // a slow client's pace
    }
  });
  for (int round = 0; round < 3; ++round) {
    auto res = server.client().Get("/res/01aVer.conf");
    EXPECT_TRUE(res && res->body == "version=3") << "round " << round;
  }
  if (HasFailure()) done = true;
  readers.join();
  for (auto &c : slow) {
    EXPECT_TRUE(c->closed());
    EXPECT_LT(c->taken(), kFileBytes / 2);
  }
}

// A request with both Content-Length and chunked framing could be read two ways by a
// proxy in front: it is refused and the connection closed, so nothing after it is read.
TEST(ServerFront, BothFramingsAreRefusedAndTheConnectionClosed) {
  TempDir content;
  TestServer server(withContent(content, FrontLimits{}));
  RawClient c(server.port());
  ASSERT_TRUE(
      c.send("GET /res/01aVer.conf HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
             "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
             kVersionRequest));
  std::string reply = c.reply();
  EXPECT_EQ(statusOf(reply), 400) << reply;
  EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
  EXPECT_EQ(c.reply(), "");
  EXPECT_TRUE(c.closedByServer());
}

TEST(ServerFront, CapsConnectionsPerClientAddress) {
  TempDir content;
  FrontLimits limits;
  limits.perAddress = 4;
  TestServer server(withContent(content, limits));

  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(held.back()->send(kVersionRequest));
    ASSERT_EQ(statusOf(held.back()->reply()), 200) << "connection " << i;
  }
  // A fifth from the same address is not served; another address is.
  {
    RawClient over(server.port());
    over.send(kVersionRequest);
    std::string reply = over.reply();
    EXPECT_TRUE(reply.empty() || statusOf(reply) == 503) << reply;
  }
  RawClient other(server.port(), "127.0.0.2");
  ASSERT_TRUE(other.send(kVersionRequest));
  EXPECT_EQ(statusOf(other.reply()), 200);

  // Once one of the four closes, the address may connect again.
  held.pop_back();
  bool served = false;
  for (int attempt = 0; attempt < 200 && !served; ++attempt) {
    RawClient again(server.port());
    again.send(kVersionRequest);
    served = statusOf(again.reply()) == 200;
  }
  EXPECT_TRUE(served);
  // The held connections stay usable.
  ASSERT_TRUE(held[0]->send(kVersionRequest));
  EXPECT_EQ(statusOf(held[0]->reply()), 200);
}

TEST(ServerFront, RequestsFramedWhole) {
  using State = RequestFrame::State;
  constexpr std::size_t kHeader = 256, kBody = 64;
  const std::string post = "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\n";
  const std::string chunked = "POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct Case {
    std::string name, bytes;
    State state;
    std::size_t length = 0;
    int status = 0;
    bool overLimit = false, expects = false;
  };
  const std::vector<Case> cases = {
      {"header in part", "GET / HTTP/1.1\r\nHost: x\r\n", State::partial},
      {"whole GET", "GET / HTTP/1.1\r\nHost: x\r\n\r\nGET /next", State::complete, 27},
      {"bare line ends", "GET / HTTP/1.1\nHost: x\n\n", State::complete, 24},
      {"body in part", post + "abc", State::partial},
      {"whole body", post + "abcdeGET", State::complete, post.size() + 5},
      {"body over the limit", "POST /p HTTP/1.1\r\ncontent-length: 65\r\n\r\n", State::complete, 40, 0, true},
      {"length not a number", "POST /p HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", State::refused, 0, 400},
      {"two lengths", "POST /p HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", State::refused, 0, 400},
      {"other coding", "POST /p HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", State::refused, 0, 400},
      {"both framings", "POST /p HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", State::refused,
       0, 400},
      {"header too large", "GET / HTTP/1.1\r\nX: " + std::string(300, 'a'), State::refused, 0, 431},
      {"chunked in part", chunked + "3\r\nabc\r\n", State::partial},
      {"chunked whole", chunked + "3\r\nabc\r\n0\r\n\r\n", State::complete, chunked.size() + 13},
      {"chunked with trailer", chunked + "3;x=1\r\nabc\r\n0\r\nT: 1\r\n\r\n", State::complete, chunked.size() + 23},
      {"chunked over the limit", chunked + "41\r\n", State::refused, 0, 413},
      {"chunk size not hex", chunked + "zz\r\n", State::refused, 0, 400},
      {"chunk longer than its size", chunked + "1\r\nabc\r\n", State::refused, 0, 400},
      {"waits for 100 Continue", "POST /p HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n",
       State::partial, 0, 0, false, true},
  };
  for (const Case &c : cases) {
    RequestFrame frame = frameRequest(c.bytes, kHeader, kBody);
    EXPECT_EQ(frame.state, c.state) << c.name;
    if (c.state == State::complete) {
      EXPECT_EQ(frame.length, c.length) << c.name;
    }
    if (c.state == State::refused) {
      EXPECT_EQ(frame.status, c.status) << c.name;
    }
    EXPECT_EQ(frame.bodyOverLimit, c.overLimit) << c.name;
    if (c.state == State::partial) {
      EXPECT_EQ(frame.expectsContinue, c.expects) << c.name;
    }
  }
  EXPECT_EQ(withoutExpect("POST / HTTP/1.1\r\nexpect: 100-continue\r\nA: b\r\n\r\n"),
            "POST / HTTP/1.1\r\nA: b\r\n\r\n");
}

// Pipelined requests, a chunked upload and one that waits for "100 Continue" are all
// answered on one connection, in order.
TEST(ServerFront, PipelinedChunkedAndContinuedRequests) {
  TempDir content;
  TestServer server(withContent(content, FrontLimits{}));
  RawClient c(server.port());
  ASSERT_TRUE(c.send(kVersionRequest + kVersionRequest));
  EXPECT_EQ(statusOf(c.reply()), 200);
  EXPECT_EQ(statusOf(c.reply()), 200);

  const std::string body = R"( {"openid":"nobody","progress":"a&b"})";
  ASSERT_TRUE(
      c.send("POST /game/Progress/insertGameUserProgress HTTP/1.1\r\nTransfer-Encoding: chunked\r\n"
             "Content-Type: application/json\r\n\r\n5\r\n" +
             body.substr(0, 5) + "\r\n" +
             [&] {
               std::ostringstream hex;
               hex << std::hex << body.size() - 5;
               return hex.str();
             }() +
             "\r\n" + body.substr(5) + "\r\n0\r\n\r\n"));
  std::string unknown = c.reply();
  EXPECT_EQ(statusOf(unknown), 404) << unknown;  // read whole: the user is just not there

  ASSERT_TRUE(
      c.send("POST /game/Progress/insertGameUserProgress HTTP/1.1\r\nExpect: 100-continue\r\n"
             "Content-Type: application/json\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n"));
  EXPECT_EQ(statusOf(c.reply()), 100);
  ASSERT_TRUE(c.send(body));
  EXPECT_EQ(statusOf(c.reply()), 404);
}

std::string uploadRequest(const std::string &openid, const std::string &progress, const std::string &extra = "") {
  std::string body = appUploadBody(openid, progress);
  return "POST /game/Progress/insertGameUserProgress HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
         extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Uploads are answered after their commit, in order on one connection, whether they are
// pipelined, fail or close the connection; the connection goes on serving after them.
TEST(ServerFront, UploadRepliesInOrderOnOneConnection) {
  TempDir content;
  TestServer server(withContent(content, FrontLimits{}));
  server.store().signIn(NewUser{"u1", UserSource::wechat, "n", ""}, 1);
  RawClient c(server.port());
  ASSERT_TRUE(c.send(uploadRequest("u1", "a&1") + uploadRequest("nobody", "a&2") + kVersionRequest +
                     uploadRequest("u1", "a&3")));
  std::string first = c.reply(), unknown = c.reply(), version = c.reply(), last = c.reply();
  EXPECT_EQ(statusOf(first), 200) << first;
  EXPECT_TRUE(first.ends_with(R"({"saved":true})")) << first;
  EXPECT_EQ(statusOf(unknown), 404) << unknown;
  EXPECT_TRUE(unknown.ends_with(R"({"error":"no such user"})")) << unknown;
  EXPECT_EQ(statusOf(version), 200) << version;
  EXPECT_TRUE(version.ends_with("version=3")) << version;
  EXPECT_EQ(statusOf(last), 200) << last;
  EXPECT_EQ(server.store().loadProgress("u1").progress, "a&3");
  EXPECT_TRUE(server.log().contains("POST /game/Progress/insertGameUserProgress 404: no such user"));

  ASSERT_TRUE(c.send(uploadRequest("nobody", "a&4", "Connection: close\r\n")));
  std::string closing = c.reply();
  EXPECT_EQ(statusOf(closing), 404) << closing;
  EXPECT_NE(closing.find("Connection: close"), std::string::npos) << closing;
  EXPECT_TRUE(c.closedByServer());

  RawClient d(server.port());
  ASSERT_TRUE(d.send(uploadRequest("u1", "a&5", "Connection: close\r\n")));
  EXPECT_EQ(statusOf(d.reply()), 200);
  EXPECT_TRUE(d.closedByServer());
  EXPECT_EQ(server.store().loadProgress("u1").progress, "a&5");
}

// An acknowledged upload is already committed: a connection opened on the database file
// right after the reply reads it, for each of many clients uploading at once.
TEST(ServerFront, AcknowledgedUploadIsReadByAFreshConnection) {
  TempDir dir;
  std::string path = (dir / "acks.db").string();
  ServerSetup setup;
  setup.store = std::make_unique<SqliteStore>(path);
  TestServer server(std::move(setup));
  constexpr int kClients = 8, kRounds = 20;
  for (int i = 0; i < kClients; ++i)
    server.store().signIn(NewUser{"ack" + std::to_string(i), UserSource::wechat, "n", ""}, 1);
  std::atomic<int> unseen = 0, failed = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      std::string openid = "ack" + std::to_string(i);
      auto client = server.client();
      for (int round = 0; round < kRounds; ++round) {
        std::string progress = "PlayNnm&" + std::to_string(round);
        auto res =
            client.Post("/game/Progress/insertGameUserProgress", appUploadBody(openid, progress), "application/json");
        if (!res || res->status != 200) {
          ++failed;
          continue;
        }
        sqlite3 *db = nullptr;
        std::string seen;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
          sqlite3_stmt *q = nullptr;
          sqlite3_prepare_v2(db,
                             "SELECT p.progress FROM progress p JOIN users u ON u.id = p.user_id WHERE u.openid = ?1",
                             -1, &q, nullptr);
          sqlite3_bind_text(q, 1, openid.c_str(), -1, SQLITE_TRANSIENT);
          if (sqlite3_step(q) == SQLITE_ROW) seen = reinterpret_cast<const char *>(sqlite3_column_text(q, 0));
          sqlite3_finalize(q);
        }
        sqlite3_close(db);
        if (seen != progress) ++unseen;
      }
    });
  }
  for (auto &t : clients) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(unseen, 0);
}

class ServerUploads : public ::testing::TestWithParam<std::string> {};

// Uploads from many connections at once are all acknowledged, and every acknowledged one
// is in the database when it is opened again.
TEST_P(ServerUploads, ConcurrentUploadsAllStored) {
  TempDir dir;
  std::string spec = (dir / "uploads.db").string();
  auto open = [&]() -> std::unique_ptr<Store> {
    if (GetParam() == "postgresql") return std::make_unique<PgStore>(spec);
    return std::make_unique<SqliteStore>(spec);
  };
  if (GetParam() == "postgresql") {
    std::string why;
    Postgres *pg = Postgres::get(why);
    if (!pg) GTEST_SKIP() << "!!! " << why << " !!!";
    spec = pg->freshDatabase();
  }
  constexpr int kClients = 48, kRounds = 15;
  std::vector<std::string> openids;
  {
    ServerSetup setup;
    setup.store = open();
    TestServer server(std::move(setup));
    for (int i = 0; i < kClients; ++i) {
      std::string openid = "load-" + std::to_string(i);
      server.store().signIn(NewUser{openid, UserSource::wechat, "n", ""}, 1);
      openids.push_back(openid);
    }
    std::atomic<int> acknowledged = 0, failed = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        auto client = server.client();
        for (int round = 0; round < kRounds; ++round) {
          std::string progress = "alreadyPlayscName&01a_PlayNnm&" + std::to_string(round);
          auto res = client.Post("/game/Progress/insertGameUserProgress", appUploadBody(openids[i], progress),
                                 "application/json");
          if (res && res->status == 200 && json::parse(res->body, nullptr, false) == json{{"saved", true}})
            ++acknowledged;
          else
            ++failed;
        }
      });
    }
    for (auto &t : clients) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(acknowledged, kClients * kRounds);
  }
  auto reopened = open();
  for (const std::string &openid : openids) {
    StoredProgress stored = reopened->loadProgress(openid);
    EXPECT_EQ(stored.state, ProgressLookup::found) << openid;
    EXPECT_EQ(stored.progress, "alreadyPlayscName&01a_PlayNnm&" + std::to_string(kRounds - 1)) << openid;
    EXPECT_EQ(stored.star, 1) << openid;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerUploads, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return info.param; });

// A stored row whose bytes are not UTF-8 (written by other means than an upload) still
// gives a well-formed reply, with U+FFFD in place of the bad bytes.
TEST(ServerFront, StoredProgressThatIsNotUtf8) {
  TempDir dir;
  std::string path = (dir / "bytes.db").string();
  ServerSetup setup;
  setup.store = std::make_unique<SqliteStore>(path);
  TestServer server(std::move(setup));
  server.store().signIn(NewUser{"bytes", UserSource::wechat, "n", ""}, 1);
  ASSERT_TRUE(server.store().saveProgress("bytes", "a&b", 0, 1));
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "UPDATE progress SET progress = CAST(X'6126FF62' AS TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto res = server.client().Get("/game/Progress/GetGaUserProgressByOpenid?openid=bytes");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  json reply = json::parse(res->body, nullptr, false);
  ASSERT_FALSE(reply.is_discarded()) << res->body;
  EXPECT_EQ(reply["progress"],
            "a&\xEF\xBF\xBD"
            "b");
  auto read = appReadsProgress(res->body);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->at("a"),
            "\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace pinyin::server::test
