// pinyin-sheet: a lesson played headless, one picture of each of its steps, on one contact sheet.
//   pinyin-sheet KEY OUT.png [--seconds S] [--check] [--script FILE]
// KEY is a lesson key (12l, 01a: the package of this build's content) or a package file
// (build/test/content/12l.tesmo: served from its own folder). The play-through is --script, else
// the lesson's generated KEY.1.steps (lesson-files/e2e of the package's build, then of this one),
// else the vowel lesson's tests/e2e/lesson_LETTER.1.steps. It runs with the reference server
// (tests/e2e/run-with-server.sh; a .script runs without one, tests/e2e/run-script.sh) with the
// script command "stepshots" first, so each step is drawn S seconds (default 1) into it. The
// pictures go to the folder OUT without ".png" (NAME.png, steps.txt), the sheet to OUT.png.
// Exit status 1 when the play-through fails (the sheet shows the steps reached); with --check
// also when a picture is one plain colour or a step shows nothing beyond its backdrop.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Parse.h"
#include "tools/sheet/ContactSheet.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr, "usage: pinyin-sheet KEY|PACKAGE.tesmo OUT.png [--seconds S] [--check] [--script FILE]\n");
  return 2;
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The play-through of the lesson key, or "" when there is none.
fs::path playThrough(const std::string& key, const fs::path& content) {
  std::vector<fs::path> candidates = {content.parent_path() / "lesson-files" / "e2e" / (key + ".1.steps"),
                                      fs::path(PINYIN_SHEET_BUILD) / "lesson-files" / "e2e" / (key + ".1.steps")};
  size_t letters = key.find_first_not_of("0123456789");
  if (letters != std::string::npos)
    candidates.push_back(fs::path(PINYIN_SHEET_SOURCE) / "tests" / "e2e" /
                         ("lesson_" + key.substr(letters) + ".1.steps"));
  for (const fs::path& p : candidates)
    if (std::error_code ec; fs::is_regular_file(p, ec)) return p;
  return {};
}

struct Shot {
  std::string name, seconds, verdict;
};

// steps.txt: "NAME SECONDS VERDICT" a line (a name may hold spaces).
std::vector<Shot> readShots(const fs::path& file) {
  std::vector<Shot> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    size_t v = line.rfind(' ');
    size_t s = v == std::string::npos || v == 0 ? std::string::npos : line.rfind(' ', v - 1);
    if (s == std::string::npos) continue;
    out.push_back({line.substr(0, s), line.substr(s + 1, v - s - 1), line.substr(v + 1)});
  }
  return out;
}

// The last lines of the play-through's log that say why it failed.
void printFailure(const fs::path& log) {
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("script line") != std::string::npos) from = std::min(from, i);
  for (size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "  %s\n", lines[i].c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::string seconds = "1";
  fs::path script;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      script = argv[++i];
    } else if (a.starts_with("--")) {
      return usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return usage();
  if (auto s = engine::parseDouble(seconds); !s || *s < 0 || *s > 60) return usage();

  std::string key = positional[0];
  fs::path content = fs::path(PINYIN_SHEET_BUILD) / "content";
  if (fs::path package(key); package.extension() == ".tesmo") {
    key = package.stem().string();
    content = fs::absolute(package).parent_path().lexically_normal();
  }
  if (script.empty()) script = playThrough(key, content);
  if (script.empty()) {
    std::fprintf(stderr, "pinyin-sheet: no play-through for lesson %s; give one with --script FILE\n", key.c_str());
    return 2;
  }
  script = fs::absolute(script).lexically_normal();
  fs::path out = fs::absolute(positional[1]);
  if (out.extension() != ".png") return usage();
  fs::path pictures = fs::path(out).replace_extension();
  if (pictures.string().find('"') != std::string::npos) {
    std::fprintf(stderr, "pinyin-sheet: %s: no double quotes in the output's path\n", out.c_str());
    return 2;
  }
  // The pictures of an earlier sheet go; nothing else in the folder is touched.
  std::error_code ec;
  for (const Shot& s : readShots(pictures / "steps.txt")) fs::remove(pictures / (s.name + ".png"), ec);
  fs::remove(pictures / "steps.txt", ec);

  std::string text = engine::files::readText(script);
  if (text.empty()) {
    std::fprintf(stderr, "pinyin-sheet: cannot read %s\n", script.c_str());
    return 2;
  }
  std::string workText = (fs::temp_directory_path() / "pinyin-sheet-XXXXXX").string();
  if (!mkdtemp(workText.data())) {
    std::fprintf(stderr, "pinyin-sheet: cannot make a work folder\n");
    return 1;
  }
  fs::path work = workText;
  // The copy runs alone: run-with-server.sh plays every KEY.N.steps of its prefix.
  const bool withServer = script.extension() != ".script";
  fs::path played = work / (key + (withServer ? ".1.steps" : ".script"));
  std::ofstream(played) << "stepshots \"" << pictures.string() << "\" " << seconds << "\n" << text;

  fs::path e2e = fs::path(PINYIN_SHEET_SOURCE) / "tests" / "e2e";
  fs::path log = work / "play.log";
  std::vector<std::string> words;
  if (withServer)
    words = {(e2e / "run-with-server.sh").string(),
             PINYIN_SHEET_APP,
             PINYIN_SHEET_SERVER,
             (work / key).string(),
             (work / "run").string(),
             content.string()};
  else
    words = {(e2e / "run-script.sh").string(), PINYIN_SHEET_APP, played.string(), (work / "data").string(),
             content.string()};
  std::string command = "bash";
  for (const std::string& w : words) command += " " + quoted(w);
  std::printf("pinyin-sheet: playing %s with %s\n", key.c_str(), script.c_str());
  std::fflush(stdout);
  const bool playedOk = std::system((command + " >" + quoted(log.string()) + " 2>&1").c_str()) == 0;

  std::vector<Shot> shots = readShots(pictures / "steps.txt");
  std::vector<engine::PixelImage> images(shots.size());
  std::vector<pinyin::sheet::Tile> tiles;
  const double due = *engine::parseDouble(seconds);
  int faults = 0;
  for (size_t i = 0; i < shots.size(); ++i) {
    const Shot& s = shots[i];
    if (auto bytes = engine::files::readBytes(pictures / (s.name + ".png")))
      if (auto image = engine::decodeImage(*bytes)) images[i] = std::move(*image);
    pinyin::sheet::Tile t{s.name, s.seconds + " s", &images[i]};
    auto at = engine::parseDouble(s.seconds);
    bool fault = true;
    if (!images[i].valid())
      t.note = "no picture";
    else if (pinyin::sheet::plain(images[i]))
      t.note += ", one plain colour";
    else if (s.verdict == "background")
      t.note += ", backdrop only";
    else
      fault = false;
    const bool ended = !fault && at && *at + 1e-6 < due;  // taken as the step ended
    if (ended) t.note = "ended at " + t.note;
    t.warn = fault || ended;
    faults += fault;
    std::printf("  %-20s %s\n", s.name.c_str(), t.note.c_str());
    tiles.push_back(std::move(t));
  }
  if (!engine::savePng(pinyin::sheet::compose(tiles), out)) {
    std::fprintf(stderr, "pinyin-sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("pinyin-sheet: %zu steps on %s, pictures in %s/\n", shots.size(), out.c_str(), pictures.c_str());
  if (!playedOk) {
    std::fprintf(stderr, "pinyin-sheet: the play-through failed (log and data in %s):\n", work.c_str());
    printFailure(log);
    return 1;
  }
  fs::remove_all(work, ec);
  if (check && shots.empty()) {
    std::fprintf(stderr, "pinyin-sheet: the play-through showed no lesson steps\n");
    return 1;
  }
  if (check && faults) {
    std::fprintf(stderr, "pinyin-sheet: %d step(s) show nothing or only their backdrop\n", faults);
    return 1;
  }
  return 0;
}
