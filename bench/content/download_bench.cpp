// Download and install a 200 MB package through the app's own check (temporary file, digest,
// rename, version file) from the reference server on loopback, beside `curl -o` of the same file.
// The app's frames run at 60 per second as in the window (each frame steps the world, then waits
// out the rest of its 1/60 s). Prints both throughputs, their ratio, the longest frame during the
// install and the peak memory growth. Beyond what curl does, the install first fetches the version
// file, hashes every byte (SHA-256), flushes the file to disk and writes the version file before
// renaming the package into place; nothing is extracted.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/PinyinApp.h"
#include "content/PackageFetch.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Sha256.h"

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {
class Fetcher : public engine::Component {
 public:
  std::shared_ptr<pinyin::PackageFetch> fetch = std::make_shared<pinyin::PackageFetch>();
  bool finished = false;
  void go() { startRoutine(run()); }

 private:
  engine::Routine run() {
    co_await pinyin::checkVersionAndDownload(&world(), "big", fetch);
    finished = true;
  }
};

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
}  // namespace

int main() {
  engine::Log::setQuiet(true);
  const size_t size = 200u << 20;
  fs::path work = fs::temp_directory_path() / ("pinyin-bench-dl-" + std::to_string(getpid()));
  fs::create_directories(work / "content");
  {
    std::ofstream out(work / "content" / "big.tesmo", std::ios::binary);
    std::mt19937_64 rng(7);
    std::vector<uint64_t> block(1 << 16);
    for (size_t written = 0; written < size; written += block.size() * 8) {
      for (auto& v : block) v = rng();
      out.write(reinterpret_cast<const char*>(block.data()), block.size() * 8);
    }
  }
  auto digest = engine::sha256File(work / "content" / "big.tesmo");
  engine::files::writeAtomic(work / "content" / "bigVer.conf",
                             std::getenv("NO_DIGEST") ? std::string("version=1") : "version=1&sha256=" + *digest);

  const int port = 18000 + getpid() % 2000;
  pid_t server = fork();
  if (server == 0) {
    std::string listen = "127.0.0.1:" + std::to_string(port);
    execl(PINYIN_SERVER_BIN, PINYIN_SERVER_BIN, "--listen", listen.c_str(), "--db", (work / "db").c_str(), "--content",
          (work / "content").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string base = "http://127.0.0.1:" + std::to_string(port) + "/res/";

  // curl first, as the reference.
  auto c0 = clock_type::now();
  std::string cmd = "curl -s -o " + (work / "curl.out").string() + " " + base + "big.tesmo";
  int rc = std::system(cmd.c_str());
  double curlSeconds = std::chrono::duration<double>(clock_type::now() - c0).count();

  pinyin::AppOptions o;
  o.dataDir = work / "data";
  o.resources = base;
  pinyin::PinyinApp app(o, nullptr);
  app.boot();
  for (int i = 0; i < 60; ++i) app.world().step(1.0f / 60);  // past the start-up scenes
  auto* fetcher = app.world().createObject("fetcher")->addComponent<Fetcher>();
  long rssBefore = maxRssKb();
  auto t0 = clock_type::now();
  fetcher->go();
  double longest = 0;
  long frames = 0;
  const auto period = std::chrono::microseconds(16667);
  auto next = clock_type::now();
  while (!fetcher->finished) {
    auto f0 = clock_type::now();
    app.world().step(1.0f / 60);
    const double took = std::chrono::duration<double, std::milli>(clock_type::now() - f0).count();
    if (std::getenv("SHOW_FRAMES") && took > 10) std::printf("frame %ld: %.2f ms\n", frames, took);
    longest = std::max(longest, took);
    ++frames;
    if (fetcher->finished) break;  // done at the end of this frame
    next += period;
    if (next < clock_type::now()) next = clock_type::now();
    std::this_thread::sleep_until(next);
  }
  double appSeconds = std::chrono::duration<double>(clock_type::now() - t0).count();
  long rssAfter = maxRssKb();

  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  bool ok = fetcher->fetch->ready && fs::file_size(work / "data" / "big.tesmo") == size;
  double mb = static_cast<double>(size) / (1 << 20);
  std::printf("curl -o:           %.1f MB/s (%.2f s)%s\n", mb / curlSeconds, curlSeconds,
              rc == 0 ? "" : " [curl failed]");
  std::printf("app download+install: %.1f MB/s (%.2f s), installed: %s\n", mb / appSeconds, appSeconds,
              ok ? "yes" : "NO");
  std::printf("ratio app/curl:    %.2f (target >= 0.8)\n", curlSeconds / appSeconds);
  std::printf("longest frame:     %.2f ms over %ld frames at 60 fps (target <= 20 ms)\n", longest, frames);
  std::printf("peak memory growth: %.1f MB (target < 32 MB)\n", (rssAfter - rssBefore) / 1024.0);
  fs::remove_all(work);
  return ok ? 0 : 1;
}
