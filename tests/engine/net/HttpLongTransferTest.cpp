// Long transfers: no cap on the whole transfer when a request asks for none (the low-speed rule
// ends a stall instead), and downloads that resume from the bytes a file already holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "Polling.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"

namespace engine::net_test {

namespace {

std::string bodyOf(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return s;
}

std::string digestOf(const std::string& s) {
  return sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

}  // namespace

TEST(HttpLongTransfer, SlowBodyNeedsNoCapAndAStallEndsByTheLowSpeedRule) {
  LoopbackServer<> server;
  const std::string body = bodyOf(240000);
  // About 200 KB/s: 12 KB every 60 ms, so the whole body takes longer than the client's cap.
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [&](size_t offset, size_t length, httplib::DataSink& sink) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(60));
                               sink.write(body.data() + offset, std::min<size_t>(length, 12000));
                               return true;
                             });
  });
  // A few bytes, then nothing until the test ends.
  server.routes().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100000, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("0123456789", 10);
      waitFor([&] { return server.release.load(); }, 30);
      return false;
    });
  });
  ASSERT_TRUE(server.start());
  HttpClient client;
  client.setDefaultTimeout(0.5);

  struct Case {
    const char* path;
    double timeout;
    HttpFailure failure;
  } cases[] = {
      {"/slow", 0, HttpFailure::Timeout},                     // the client's default cap applies
      {"/slow", HttpRequest::kNoCap, HttpFailure::None},      // no cap: the whole body arrives
      {"/stall", HttpRequest::kNoCap, HttpFailure::Timeout},  // under the low speed for too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " timeout " + std::to_string(c.timeout));
    HttpRequest r;
    r.url = server.url(c.path);
    r.timeoutSeconds = c.timeout;
    r.lowSpeedBytes = 1024;
    r.lowSpeedSeconds = 1;
    auto t = client.send(r);
    ASSERT_TRUE(pollUntilDone(client, *t, 4000));
    EXPECT_EQ(t->failure(), c.failure) << t->error();
    if (c.failure == HttpFailure::None) {
      EXPECT_TRUE(t->text() == body);
    }
  }
}

TEST(HttpLongTransfer, ResumeAsksForTheRestAndDigestsTheWholeFile) {
  LoopbackServer<> server;
  const std::string body = bodyOf(700000);
  std::mutex m;
  std::vector<std::string> ranges;
  auto record = [&](const httplib::Request& req) {
    std::lock_guard lock(m);
    ranges.push_back(req.get_header_value("Range"));
  };
  server.routes().Get("/pkg", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content(body, "application/octet-stream");  // answers ranges with 206
  });
  server.routes().Get("/unranged", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // Everything, with no Content-Range (this server still calls it a 206).
    res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(body.size() - offset, 65536));
      if (offset + 65536 >= body.size()) sink.done();
      return true;
    });
  });
  server.routes().Get("/whole", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // The Range header ignored: a plain 200 with everything.
    res.status = 200;
    res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(body.size() - offset, 65536));
      if (offset + 65536 >= body.size()) sink.done();
      return true;
    });
  });
  server.routes().Get("/gone", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.status = 503;
    res.set_content("try later", "text/plain");
  });
  ASSERT_TRUE(server.start());
  auto dir = std::filesystem::temp_directory_path() / ("resume-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "pkg.part").string();
  HttpClient client;

  struct Case {
    const char* path;
    size_t kept;           // bytes in the file before the request
    bool corruptKept;      // the kept bytes are not the body's
    std::string range;     // what the server sees
    uint64_t resumedFrom;  // what the transfer reports
    bool ok;
  } cases[] = {
      {"/pkg", 300000, false, "bytes=300000-", 300000, true},
      {"/pkg", 123457, false, "bytes=123457-", 123457, true},
      {"/pkg", 0, false, "", 0, true},                          // nothing kept: a plain request
      {"/unranged", 300000, false, "bytes=300000-", 0, false},  // not the rest: the file stays
      {"/whole", 300000, true, "bytes=300000-", 0, true},       // a 200 starts the file over
      {"/gone", 300000, true, "bytes=300000-", 0, false},       // a failure leaves the file alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " kept " + std::to_string(c.kept));
    std::string kept = body.substr(0, c.kept);
    if (c.corruptKept && !kept.empty()) kept[0] ^= 1;
    ASSERT_TRUE(files::writeAtomic(file, kept));
    {
      std::lock_guard lock(m);
      ranges.clear();
    }
    HttpRequest r;
    r.url = server.url(c.path);
    r.downloadTo = file;
    r.resume = true;
    r.digest = true;
    auto t = client.send(r);
    ASSERT_TRUE(pollUntilDone(client, *t));
    {
      std::lock_guard lock(m);
      ASSERT_FALSE(ranges.empty());
      EXPECT_EQ(ranges.back(), c.range);
    }
    EXPECT_EQ(t->resumedFrom(), c.resumedFrom) << t->error() << " status " << t->status();
    auto bytes = files::readBytes(file);
    ASSERT_TRUE(bytes);
    const std::string got(bytes->begin(), bytes->end());
    if (c.ok) {
      EXPECT_TRUE(t->ok()) << t->error();
      EXPECT_TRUE(got == body) << "file of " << got.size() << " bytes";
      EXPECT_EQ(t->sha256(), digestOf(body));
    } else {
      EXPECT_FALSE(t->ok());
      EXPECT_TRUE(got == kept) << "the kept bytes changed";
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(HttpLongTransfer, AbortLetsGoOfTheFileAndLaterRequestsStillRun) {
  LoopbackServer<> server;
  server.routes().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
      if (server.release) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return sink.write("xxxxxxxxxxxxxxxx", 16);
    });
  });
  server.routes().Get("/ok",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
  ASSERT_TRUE(server.start());
  auto dir = std::filesystem::temp_directory_path() / ("abort-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "endless.part";
  HttpClient client;
  HttpRequest r;
  r.url = server.url("/endless");
  r.downloadTo = file.string();
  auto t = client.send(r);
  for (int i = 0; i < 2000 && files::readBytes(file).value_or(std::vector<uint8_t>{}).empty(); ++i) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  t->abort();
  EXPECT_TRUE(t->done());
  EXPECT_EQ(t->failure(), HttpFailure::Aborted);
  // Once abort returns nothing writes the file any more.
  const auto size = std::filesystem::file_size(file);
  HttpRequest ok;
  ok.url = server.url("/ok");
  auto t2 = client.send(ok);
  ASSERT_TRUE(pollUntilDone(client, *t2));
  EXPECT_EQ(t2->text(), "fine");
  EXPECT_EQ(std::filesystem::file_size(file), size);
  EXPECT_EQ(client.active(), 0u);
  server.stop();
  std::filesystem::remove_all(dir);
}

}  // namespace engine::net_test
