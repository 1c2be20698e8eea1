// pinyin-render: plays a scene file headless in exact frame steps and writes a PNG per frame.
//   pinyin-render SCENE --fps 25 --seconds N --size 960x540 OUT/
//       [--media DIR]... [--assets DIR] [--part K/M]
// The scene's media resolve like a package's: the scene file's own folder first, then each
// --media folder (art/..., narration/..., letters/...), then the built-in assets. Frame i shows
// the scene at i / fps seconds and is written as OUT/frame_NNNNN.png (from 00000). With
// --part K/M only the frames i with i % M == K are written, so M processes share a video.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/PinyinApp.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/SceneSources.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pinyin-render SCENE --fps N --seconds S --size WxH OUT/\n"
               "                     [--media DIR]... [--assets DIR] [--part K/M]\n");
  return 2;
}

// Media of the scene by path without extension, from the first root that holds the file.
class FolderMedia {
 public:
  explicit FolderMedia(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

  engine::AssetPtr load(const std::string& path, std::string* error) {
    if (path.find("..") != std::string::npos) return nullptr;
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    for (const auto& root : roots_) {
      for (const auto& ext : engine::assetExtensions()) {
        fs::path file = root / (path + "." + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        auto bytes = engine::files::readBytes(file);
        if (!bytes) continue;
        auto asset = engine::decodeAsset(path, ext, *bytes, error);
        if (asset) cache_[path] = asset;
        return asset;
      }
    }
    return nullptr;
  }

 private:
  std::vector<fs::path> roots_;
  std::map<std::string, engine::AssetPtr> cache_;
};

bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = engine::parseInt32(s.substr(0, x)), b = engine::parseInt32(s.substr(x + 1));
  if (!a || !b || *a < 16 || *b < 16 || *a > 7680 || *b > 4320) return false;
  w = *a;
  h = *b;
  return true;
}

bool parsePart(const std::string& s, int& k, int& m) {
  auto slash = s.find('/');
  if (slash == std::string::npos) return false;
  auto a = engine::parseInt32(s.substr(0, slash)), b = engine::parseInt32(s.substr(slash + 1));
  if (!a || !b || *b < 1 || *a < 0 || *a >= *b) return false;
  k = *a;
  m = *b;
  return true;
}

// A data folder for the run, removed afterwards.
struct TempData {
  fs::path dir;
  TempData() {
    dir = fs::temp_directory_path() / ("pinyin-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~TempData() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, outPath;
  fs::path assetsDir = PINYIN_ASSETS_DIR;
  std::vector<fs::path> media;
  int fps = 0, width = 0, height = 0, part = 0, parts = 1;
  double seconds = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.starts_with("--")) {
      if (i + 1 >= argc) return usage();
      std::string v = argv[++i];
      if (a == "--fps") {
        auto n = engine::parseInt32(v);
        if (!n || *n < 1 || *n > 120) return usage();
        fps = *n;
      } else if (a == "--seconds") {
        auto n = engine::parseDouble(v);
        if (!n || !(*n > 0) || *n > 3600) return usage();
        seconds = *n;
      } else if (a == "--size") {
        if (!parseSize(v, width, height)) return usage();
      } else if (a == "--media") {
        media.emplace_back(v);
      } else if (a == "--assets") {
        assetsDir = v;
      } else if (a == "--part") {
        if (!parsePart(v, part, parts)) return usage();
      } else {
        return usage();
      }
    } else if (scenePath.empty()) {
      scenePath = a;
    } else if (outPath.empty()) {
      outPath = a;
    } else {
      return usage();
    }
  }
  if (scenePath.empty() || outPath.empty() || fps == 0 || seconds < 0 || width == 0) return usage();

  auto bytes = engine::files::readBytes(scenePath);
  if (!bytes) {
    std::fprintf(stderr, "pinyin-render: cannot read %s\n", scenePath.c_str());
    return 1;
  }
  auto scene = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!scene.is_object() || !scene.contains("name") || !scene["name"].is_string()) {
    std::fprintf(stderr, "pinyin-render: %s: not a scene (an object with a \"name\")\n", scenePath.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outPath, ec);
  if (!fs::is_directory(outPath, ec)) {
    std::fprintf(stderr, "pinyin-render: cannot make the folder %s\n", outPath.c_str());
    return 1;
  }

  std::vector<fs::path> roots{fs::path(scenePath).parent_path()};
  roots.insert(roots.end(), media.begin(), media.end());
  auto resolver = std::make_shared<FolderMedia>(roots);

  TempData data;
  pinyin::AppOptions options;
  options.assetsDir = assetsDir;
  options.dataDir = data.dir;
  options.firstScene = scene["name"].get<std::string>();
  pinyin::PinyinApp app(options, nullptr);
  engine::World& world = app.world();
  world.sceneSources().add(
      options.firstScene,
      engine::SceneSource{scene, [resolver](const std::string& p, std::string* e) { return resolver->load(p, e); },
                          scenePath});
  app.boot();
  world.step(0);  // the scene is in place after the first frame
  world.step(0);  // and started (animators at their first key) after the second
  if (world.loadedScenes().empty()) {
    std::fprintf(stderr, "pinyin-render: %s did not load\n", scenePath.c_str());
    return 1;
  }

  const long long frames = static_cast<long long>(seconds * fps + 0.5);
  const float dt = 1.0f / static_cast<float>(fps);
  engine::SoftwareRenderer renderer;
  for (long long i = 0; i < frames; ++i) {
    if (i > 0) world.step(dt);
    if (i % parts != part) continue;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05lld.png", i);
    if (!engine::savePng(renderer.render(world, width, height), fs::path(outPath) / name)) {
      std::fprintf(stderr, "pinyin-render: cannot write %s\n", (fs::path(outPath) / name).c_str());
      return 1;
    }
  }
  return 0;
}
