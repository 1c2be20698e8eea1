// Bodies streamed into a file instead of memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "Polling.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Sha256.h"

namespace engine::net_test {

// Both paths download to the same out.bin, so the second pass also shows that a file left by an
// earlier download is replaced, not appended to.
TEST(HttpDownloadToFile, BodyGoesToTheFileNotMemory) {
  LoopbackServer<> server;
  std::string big(300000, 'x');
  // Puts a marker letter at every 1000th byte, cycling through the alphabet: byte 0 is 'a', byte
  // 1000 is 'b', byte 26000 is 'a' again. A lost or swapped block then changes the content even
  // when the length still matches.
  for (size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('a' + (i / 1000) % 26);
  server.routes().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "application/octet-stream");
  });
  server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/big");
    res.set_content("redirect body", "text/plain");
  });
  ASSERT_TRUE(server.start());
  auto dir = std::filesystem::temp_directory_path() / ("dl-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  HttpClient client;
  for (const char* path : {"/big", "/moved"}) {
    HttpRequest r;
    r.url = server.url(path);
    r.downloadTo = (dir / "out.bin").string();
    r.digest = true;
    auto t = client.send(r);
    // Transfers advance through poll, so the test has to keep calling it; the bound of 5000 rounds
    // turns a hang into a failed assertion.
    for (int i = 0; i < 5000 && !t->done(); ++i) {
      client.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(t->done()) << path;
    EXPECT_TRUE(t->error().empty()) << t->error();
    EXPECT_TRUE(t->bytes().empty()) << path;
    auto bytes = files::readBytes(dir / "out.bin");
    ASSERT_TRUE(bytes) << path;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), big) << path;  // no redirect body in front
    EXPECT_EQ(t->sha256(),
              sha256Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(big.data()), big.size())))
        << path;
  }
  // A file that cannot be created fails at once.
  HttpRequest bad;
  bad.url = server.url("/big");
  bad.downloadTo = (dir / "no-such-folder" / "x").string();
  auto t = client.send(bad);
  // No poll comes between send and this check, so send itself must have finished the transfer with
  // an error.
  EXPECT_TRUE(t->done());
  EXPECT_FALSE(t->error().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace engine::net_test
