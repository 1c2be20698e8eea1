#pragma once
// A headless world over a temp assets folder (builtin/, scenes/) and a temp data folder, stepped
// with exact 1/64 s frames, with every log line captured and a shared journal for test components.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/TempFolder.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 64.0f;

// What test components did, in order ("name.hook").
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
inline size_t noted(const std::string& line) {
  size_t n = 0;
  for (auto& l : journal()) n += l == line;
  return n;
}

// Position of line in the journal, or -1.
inline int indexOf(const std::string& line) {
  auto& j = journal();
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i] == line) return static_cast<int>(i);
  return -1;
}

inline std::vector<uint8_t> pngBytes(int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 200)};
  std::vector<uint8_t> out;
  encodePng(img, out);
  return out;
}

// A PCM WAV of 16-bit mono samples.
inline std::vector<uint8_t> wavBytes(uint32_t rate, uint32_t frames) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  uint32_t data = frames * 2;
  text("RIFF");
  u32(36 + data);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(data);
  b.resize(b.size() + data, 0);
  return b;
}

// Journals its lifecycle as "<tag>.<hook>" and counts frame callbacks.
class Probe : public Component {
 public:
  explicit Probe(std::string t = "probe") : tag(std::move(t)) {}
  std::string tag;
  int value = 0;
  int valueAtStart = -1;
  int updates = 0;
  int fixedUpdates = 0;
  void awake() override { note(tag + ".awake"); }
  void onEnable() override { note(tag + ".onEnable"); }
  void start() override {
    valueAtStart = value;
    note(tag + ".start");
  }
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixedUpdates; }
  void onDisable() override { note(tag + ".onDisable"); }
  void onDestroy() override { note(tag + ".onDestroy"); }
};

// Runs a test's code inside the frame's update.
class Hook : public Component {
 public:
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

class WorldFixture : public ::testing::Test {
 public:
  WorldFixture() {
    journal().clear();
    std::filesystem::create_directories(assets_ / "builtin");
    std::filesystem::create_directories(assets_ / "scenes");
    Log::setQuiet(true);
    world_ = std::make_unique<World>(World::Options{assets_.path(), data_.path()});
    registerEngineTypes(world_->registry());
    world_->registry().add<Probe>("test.Probe").field("tag", &Probe::tag).field("value", &Probe::value);
    world_->registry().add<Hook>("test.Hook");
  }
  ~WorldFixture() override {
    world_.reset();
    Log::setQuiet(false);
  }

  World& world() { return *world_; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->step(kFrame);
  }
  // Steps whole frames covering seconds.
  void advance(double seconds) { world_->advance(seconds, kFrame); }

  // Writes a file under builtin/ (path with its extension).
  void writeAsset(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(files::writeAtomic(assets_ / ("builtin/" + path), std::span<const uint8_t>(bytes)));
  }
  void writeAsset(const std::string& path, const std::string& text) {
    writeAsset(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void writeScene(const std::string& name, const nlohmann::json& scene) {
    ASSERT_TRUE(files::writeAtomic(assets_ / ("scenes/" + name + ".json"), scene.dump()));
  }

  TempFolder assets_;
  TempFolder data_;
  LogCapture log_;
  std::unique_ptr<World> world_;
};

}  // namespace engine::test
