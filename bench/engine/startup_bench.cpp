// Start-up of the whole process: from exec to the end of the first frame of "Welcome", headless.
// The bench execs itself as the app (the same app library, built-in scenes and a fresh data
// folder) several times; the child reports the monotonic clock at that frame through a pipe.
// Prints every run, the minimum and the median in ms.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PinyinApp.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Log.h"

namespace {

long long monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int child(int fd, const char* dataDir) {
  engine::Log::setQuiet(true);
  pinyin::AppOptions o;
  o.dataDir = dataDir;
  pinyin::PinyinApp app(o, nullptr);
  app.boot();
  int frames = 0;
  while (!(app.world().activeScene() && app.world().activeScene()->name() == "Welcome") && frames < 1000) {
    app.world().step(1.0f / 60);
    ++frames;
  }
  app.world().step(1.0f / 60);  // the first frame of Welcome
  const long long at = monotonicNs();
  if (write(fd, &at, sizeof at) != sizeof at) return 1;
  return frames < 1000 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(std::atoi(argv[2]), argv[3]);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto data = std::filesystem::temp_directory_path() / ("pinyin-bench-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const std::string fd = std::to_string(fds[1]);
    const long long t0 = monotonicNs();
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      execl(self.c_str(), self.c_str(), "--child", fd.c_str(), data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    long long at = 0;
    const bool got = read(fds[0], &at, sizeof at) == sizeof at;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(data);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    ms.push_back(static_cast<double>(at - t0) / 1e6);
    std::printf("run %d: %.1f ms\n", i + 1, ms.back());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("exec to first Welcome frame: min %.1f ms, median %.1f ms (%d runs)\n", ms.front(), ms[ms.size() / 2],
              runs);
  return 0;
}
