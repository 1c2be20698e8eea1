// Crafted lesson packages against the content limits: each is made, opened and its scene loaded
// (then left) in a child process of its own, which reports its peak resident memory and its
// longest frame. The goal: none over 400 MB or 100 ms. Media are made by the ffmpeg command line
// (the long ones take a minute). Run: bench_hostile [case-name-part]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/ZipArchive.h"
#include "engine/resources/Packages.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

constexpr double kGoalMb = 400, kGoalMs = 100;

// Wraps an innermost value in the given number of levels: nested(2, true) gives [[]], and
// nested(2, false) gives {"a": {"a": {}}}, whose innermost {} comes on top of the two levels.
std::string nested(int levels, bool lists) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += lists ? "[" : "{\"a\": ";
  out += lists ? "" : "{}";
  for (int i = 0; i < levels; ++i) out += lists ? "]" : "}";
  return out;
}

// Extra is pasted in right after the objects array, so it must bring its own leading comma.
std::string scene(const std::string& objects, const std::string& extra = "") {
  return R"({"name": "x", "objects": [)" + objects + "]" + extra + "}";
}

// The depth costs few bytes: 500,000 lists take 1 MB of text and 100,000 objects about 700 KB, so
// it is the nesting that weighs here and not the size.
Entries deepMember(bool lists) {
  return {{"x.scene.json", scene(R"({"name": "a"})", ", \"u\": " + nested(lists ? 500000 : 100000, lists))}};
}

// Each of t0 to t8 holds ten children that name the next template, and t9 is a leaf. Expanded in
// full, t0 gives 10 copies of t1, 100 of t2 and so on up to 10^9 of t9, from about 2 KB of text.
Entries tenfoldTemplates() {
  Entries e{{"x.scene.json", scene(R"({"template": "m/t0"})")}, {"m/t9.json", R"({"name": "leaf"})"}};
  for (int k = 0; k < 9; ++k) {
    std::string t = R"({"name": "t", "children": [)";
    for (int i = 0; i < 10; ++i)
      t += std::string(i ? "," : "") + R"({"template": "m/t)" + std::to_string(k + 1) + "\"}";
    e.emplace_back("m/t" + std::to_string(k) + ".json", t + "]}");
  }
  return e;
}

Entries flatObjects(int n) {
  std::string objs;
  // An object and its comma take 49 characters, so 60 for each spares the string from growing and
  // copying itself.
  objs.reserve(static_cast<size_t>(n) * 60);
  for (int i = 0; i < n; ++i) objs += std::string(i ? "," : "") + R"({"name": "o", "components": [{"type": "Image"}]})";
  return {{"x.scene.json", scene(objs)}};
}

// A key with its comma is 6 bytes, so 10^7 keys make 60 MB. The animator's state names the clip
// "m/c", which is the second entry.
Entries manyKeys(long long keys) {
  std::string k;
  k.reserve(static_cast<size_t>(keys) * 6);
  for (long long i = 0; i < keys; ++i) k += i ? ",[0,0]" : "[0,0]";
  return {{"x.scene.json",
           scene(R"({"name": "a", "components": [{"type": "Animator", "states": [{"name": "s", "clip": "m/c"}]}]})")},
          {"m/c.json", R"({"curves": [{"path": "", "property": "position.x", "keys": [)" + k + "]}]}"}};
}

// A one-frame 256 x 256 WebM whose key frame and container claim w x h.
Entries claimedVideo(int w, int h) {
  fs::path file = fs::temp_directory_path() / ("pinyin-bench-hostile-" + std::to_string(getpid()) + ".webm");
  std::string cmd =
      "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=red:s=256x256:r=25:d=0.04 -frames:v 1 "
      "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 '" +
      file.string() + "'";
  // Without a working ffmpeg there are no entries, and the package is built empty.
  if (std::system(cmd.c_str()) != 0) return {};
  auto b = *engine::files::readBytes(file);
  fs::remove(file);
  // Finds the first place where the element id is followed by a two-byte value of 256 and
  // overwrites that value, high byte first: 12000 is 0x2EE0, so 01 00 becomes 2E E0. The length
  // stays the same, so nothing else in the container has to move.
  for (uint8_t id : {0xB0, 0xBA}) {
    const uint8_t was[] = {id, 0x82, 0x01, 0x00};
    auto at = std::search(b.begin(), b.end(), std::begin(was), std::end(was));
    if (at == b.end()) return {};
    const int v = id == 0xB0 ? w : h;
    at[2] = static_cast<uint8_t>(v >> 8), at[3] = static_cast<uint8_t>(v);
  }
  const uint8_t sync[] = {0x49, 0x83, 0x42};
  auto at = b.begin();
  // Only a match right after the byte 0x82 counts as the key frame's header; others are passed
  // over. Starting one byte in keeps at[-1] inside the buffer.
  while ((at = std::search(at + 1, b.end(), std::begin(sync), std::end(sync))) != b.end() && at[-1] != 0x82) {
  }
  if (at == b.end()) return {};
  // The five bytes after the sync code are taken as one 40-bit number: 4 bits to keep, 16 of width
  // less one, 16 of height less one, 4 bits to keep. For 12000 x 12000 both middle fields become
  // 11999, or 0x2EDF.
  uint64_t bits = 0;
  for (int i = 0; i < 5; ++i) bits = bits << 8 | at[3 + i];
  bits = (bits & ~(0xffffffffull << 4)) | (static_cast<uint64_t>(w - 1) << 16 | static_cast<uint64_t>(h - 1)) << 4;
  // Writes the number back from its lowest byte, so the last of the five goes first.
  for (int i = 4; i >= 0; --i, bits >>= 8) at[3 + i] = static_cast<uint8_t>(bits);
  return {{"x.scene.json", scene(R"({"name": "a", "components": [{"type": "VideoPlayer", "clip": "m/v"}]})")},
          {"m/v.webm", std::string(b.begin(), b.end())}};
}

// Made by the ffmpeg command line from its arguments into a temp file; empty when it fails.
std::string ffmpeg(const std::string& args, const char* ext) {
  fs::path file = fs::temp_directory_path() / ("pinyin-bench-hostile-" + std::to_string(getpid()) + ext);
  std::string cmd = "ffmpeg -hide_banner -loglevel error -y " + args + " '" + file.string() + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  auto b = engine::files::readBytes(file);
  fs::remove(file);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

// A 16 x 16 video of that many hours, with sound, played on entering the scene.
Entries longVideo(int hours) {
  // The silent sound source has no end of its own, so -t bounds the output. At 0.2 pictures a
  // second an hour has only 720 pictures, which keeps the file small for its length.
  const std::string t = std::to_string(hours * 3600);
  return {
      {"x.scene.json", scene(R"({"name": "a", "components": [{"type": "VideoPlayer", "clip": "m/v"}]})")},
      {"m/v.webm", ffmpeg("-f lavfi -i color=c=red:s=16x16:r=0.2:d=" + t + " -f lavfi -i anullsrc=r=8000:cl=mono -t " +
                              t + " -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -c:a libopus -b:a 6k",
                          ".webm")}};
}

// Ten hours of silence as Ogg Vorbis, played on entering the scene.
Entries longOgg() {
  // 36000 s at 8000 samples a second is 288 million samples; held decoded as 16-bit they would
  // take 576 MB, more than the memory goal.
  return {{"x.scene.json", scene(R"({"name": "a", "components": [{"type": "AudioSource", "clip": "m/s"}]})")},
          {"m/s.ogg", ffmpeg("-f lavfi -i anullsrc=r=8000:cl=mono -t 36000 -c:a libvorbis -q:a -1", ".ogg")}};
}

struct Case {
  const char* name;
  std::function<Entries()> make;
};

// Crosses the pipe as raw bytes, so it must stay free of pointers and strings that own memory:
// they would mean nothing in the parent.
struct Report {
  double longestMs = 0;
  double leaveMs = 0;  // the frame that left the scene
  char outcome[200] = {};
};

// In the child: opens the package, loads its scene, plays 60 frames, leaves it for an empty one.
Report run(const fs::path& dir, const fs::path& pkg) {
  Report r;
  engine::Log::setQuiet(true);
  fs::create_directories(dir / "assets/builtin");
  fs::create_directories(dir / "assets/scenes");
  // The empty scene must exist before the world is asked to leave for it.
  engine::files::writeAtomic(dir / "assets/scenes/home.json", std::string(R"({"objects": []})"));
  engine::World world({dir / "assets", dir / "data"});
  engine::registerEngineTypes(world.registry());
  // Times one step and keeps the longest so far, so loading, playing and leaving all count towards
  // longestMs.
  auto frame = [&] {
    auto t0 = Clock::now();
    world.step(1.0f / 60);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.longestMs = std::max(r.longestMs, ms);
    return ms;
  };
  std::string outcome = "loaded";
  auto open = world.packages().openAsync(pkg.string());
  while (!open->isDone()) frame();
  if (!open->error().empty()) {
    outcome = "refused: " + open->error();
  } else {
    auto load = world.loadSceneAsync("x");
    while (!load->isDone()) frame();
    if (!load->error().empty()) outcome = "refused: " + load->error();
    // These frames run after a refused load too, so what a failed load costs afterwards is
    // measured as well.
    for (int i = 0; i < 60; ++i) frame();
    world.loadScene("home");
    // The switch of scenes is carried out by this step, so its time includes dropping the old
    // scene.
    r.leaveMs = frame();
  }
  // Drops the package's path and the one character after it from the message, to keep the table's
  // rows short.
  size_t at = outcome.find(pkg.string());
  if (at != std::string::npos) outcome.erase(at, pkg.string().size() + 1);
  std::snprintf(r.outcome, sizeof r.outcome, "%s", outcome.c_str());
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const Case cases[] = {
      {"deep member: 100,000 nested objects", [] { return deepMember(false); }},
      {"deep member: 500,000 nested lists", [] { return deepMember(true); }},
      {"nine templates of ten copies each", tenfoldTemplates},
      {"as many objects as the limit, then left", [] { return flatObjects(engine::limits::kSceneObjects); }},
      {"clip of 10^7 keys (60 MB)", [] { return manyKeys(10000000); }},
      {"clip of 10^6 keys (6 MB)", [] { return manyKeys(1000000); }},
      {"clip of as many keys as the limit", [] { return manyKeys(static_cast<long long>(engine::limits::kClipKeys)); }},
      {"WebM claiming 12000x12000", [] { return claimedVideo(12000, 12000); }},
      {"WebM claiming 16000x16000", [] { return claimedVideo(16000, 16000); }},
      {"16x16 video of 1 hour with sound", [] { return longVideo(1); }},
      {"16x16 video of 3 hours with sound", [] { return longVideo(3); }},
      {"Ogg of 10 hours of silence", longOgg},
  };
  const fs::path root = fs::temp_directory_path() / ("pinyin-bench-hostile-" + std::to_string(getpid()));
  int over = 0;
  std::printf("%-42s %8s %11s %9s  %s\n", "package", "peak MB", "longest ms", "leave ms", "outcome");
  for (auto& c : cases) {
    if (argc > 1 && std::string(c.name).find(argv[1]) == std::string::npos) continue;
    // The case's index in the table names its folder, so a filtered run uses the same numbers as a
    // full one.
    const fs::path dir = root / std::to_string(&c - cases);
    const fs::path pkg = dir / "data/x.tesmo";
    fs::create_directories(dir / "data");
    // Made in a child of its own, so the generator's memory is not counted.
    if (pid_t maker = fork(); maker == 0) {
      engine::ZipWriter zip(pkg);
      for (auto& [name, text] : c.make())
        zip.add(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      // _exit ends the child without flushing output buffers copied from the parent, which would
      // print the table's pending text twice.
      _exit(zip.close() ? 0 : 1);
    } else {
      int status = 0;
      // The package must be complete before the next child opens it.
      waitpid(maker, &status, 0);
    }
    int fds[2];
    if (pipe(fds) != 0) return 2;
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      Report r = run(dir, pkg);
      (void)!write(fds[1], &r, sizeof r);
      _exit(0);
    }
    // The parent has to give up its write end before reading: if the child died early, the read
    // would otherwise wait forever instead of seeing the end of the pipe.
    close(fds[1]);
    Report r;
    bool got = read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, whereas a total over all children would mix in the
    // makers and earlier cases. Linux counts ru_maxrss in KB, hence the division by 1024.
    wait4(child, &status, 0, &usage);
    const double mb = static_cast<double>(usage.ru_maxrss) / 1024;
    // With no full report the times stay 0, so the wait status is shown in place of the outcome.
    if (!got) std::snprintf(r.outcome, sizeof r.outcome, "crashed (status %d)", status);
    const bool ok = got && mb <= kGoalMb && r.longestMs <= kGoalMs;
    // Adds 1 for a case that crashed or went over a goal; exactly 400 MB or 100 ms still passes.
    over += !ok;
    std::printf("%-42s %8.0f %11.1f %9.1f  %s%s\n", c.name, mb, r.longestMs, r.leaveMs,
                ok ? "" : "OVER GOAL: ", r.outcome);
    // A case can take a minute, so its row is shown at once even when the output goes to a file or
    // pipe.
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return over ? 1 : 0;
}
