// The sample lesson's media as the child sees it: the video's pictures in its frame with the
// title clear of them, the letter flying along its clip's curve, the stroke drawn as far as the
// finger has traced it, the loudness meter's level picture, and the score bar in every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;

engine::PixelImage load(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  auto img = bytes ? engine::decodeImage(*bytes) : std::nullopt;
  return img ? *img : engine::PixelImage{};
}

// A box in lesson-canvas units (reference 1920 x 1080, origin at the centre, y up).
struct Box {
  float x0, y0, x1, y1;
  static Box around(float x, float y, float half) { return {x - half, y - half, x + half, y + half}; }
};

// Share (0..1) of the box within a small distance of the colour.
float shareOfColour(const engine::PixelImage& img, Box b, uint32_t rgb) {
  auto px = [&](float x) { return static_cast<int>((x + 960) / 1920 * img.width); };
  auto py = [&](float y) { return static_cast<int>((540 - y) / 1080 * img.height); };
  int n = 0, all = 0;
  for (int y = py(b.y1); y < py(b.y0); ++y)
    for (int x = px(b.x0); x < px(b.x1); ++x, ++all) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      int d = std::abs(p[0] - static_cast<int>(rgb >> 16 & 0xFF)) + std::abs(p[1] - static_cast<int>(rgb >> 8 & 0xFF)) +
              std::abs(p[2] - static_cast<int>(rgb & 0xFF));
      if (d < 24) ++n;
    }
  return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
}

struct WindowRun {
  fs::path work;
  explicit WindowRun(const std::string& name)
      : work(fs::temp_directory_path() / ("pinyin-media-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(work);
    fs::create_directories(work / "data");
  }
  ~WindowRun() { fs::remove_all(work); }
  std::string file(const std::string& name) const { return (work / name).string(); }
  std::string log() const { return engine::files::readText(work / "log.txt"); }
  int run(const std::string& script, bool headless) const {
    std::ofstream(work / "run.script") << script;
    std::string cmd = std::string(PINYIN_BINARY_DIR) + "/app/pinyin" + (headless ? " --headless" : "") + " --data " +
                      file("data") + " --script " + file("run.script") + " > " + file("log.txt") + " 2>&1";
    return std::system(cmd.c_str());
  }
};

class NoAssets : public engine::LoadContext {
 public:
  void resolveLater(const std::string&, std::function<void(engine::SceneObject*)> fn) override { fn(nullptr); }
  engine::AssetPtr loadAsset(const std::string&) override { return nullptr; }
};

// The letter's flight: the clip of the animation track on the tap answer, from the scene file.
struct Flight {
  engine::AnimationClip clip;
  double start = 0;
  float value(engine::ClipProperty p, double t) const {
    for (const auto& c : clip.curves)
      if (c.property == p) return c.curve.evaluate(t);
    ADD_FAILURE() << "the flight has no curve for a property";
    return 0;
  }
};

Flight letterFlight() {
  Flight f;
  auto scene =
      nlohmann::json::parse(engine::files::readText(fs::path(PINYIN_ASSETS_DIR) / "packages/sample/sample.scene.json"));
  for (const auto& o : scene["objects"])
    if (o["name"] == "lesson")
      for (const auto& step : o["children"])
        if (step["name"] == "step_timeline")
          for (const auto& c : step["components"])
            if (c["type"] == "Timeline")
              for (const auto& t : c["tracks"])
                if (t["type"] == "animation" && t["target"]["ref"] == "lesson/step_timeline/answer") {
                  NoAssets ctx;
                  f.clip.loadJson(t["clip"], ctx);
                  f.start = t["start"].get<double>();
                }
  return f;
}

constexpr uint32_t kScoreBar = 0xFFF4D6;     // the score bar's face
constexpr uint32_t kScoreStar = 0xFCD53F;    // the star on it
constexpr uint32_t kScoreShadow = 0xC8BFA7;  // its lower edge
constexpr uint32_t kLetter = 0xFFB3BA;       // the tap answer's card
constexpr uint32_t kStroke = 0xE8590C;       // the writing guide's stroke
constexpr uint32_t kShotOne = 0xFFE27A;      // the video's first shot, behind its picture
constexpr uint32_t kShotTwo = 0xB8F0D8;      // its second shot
constexpr uint32_t kTitle = 0xFFFFFF;        // the video step's title
constexpr uint32_t kLevelThree = 0xF8C91C;   // the meter's third bar, lit
constexpr uint32_t kLevelFour = 0xF5A623;    // its fourth bar, lit

TEST(MediaScreens, SampleLessonShowsItsVideoFlightStrokeMeterAndScoreBar) {
  WindowRun w("sample");
  const fs::path content = fs::path(PINYIN_BINARY_DIR) / "content";
  for (const char* f : {"sample.tesmo", "sampleVer.conf"}) fs::copy_file(content / f, w.work / "data" / f);
  Flight flight = letterFlight();
  ASSERT_GT(flight.clip.length, 1.5);
  ASSERT_GT(flight.start, 0);
  std::string script;
  for (const std::string& line : std::vector<std::string>{
           "wait 0.5", "load sample \"\" true sample", "until log 视频准备完成", "wait 1",
           "screenshot " + w.file("video1.png"), "wait 2", "screenshot " + w.file("video2.png"),
           "tap lesson/step_video/skip", "wait 0.1", "tap videoControl/panel/box/yes", "wait 1.3",
           "expect active lesson/step_timeline", "screenshot " + w.file("timeline.png"),
           // The timeline waits at its first stop for the tap; the flight starts there.
           "tap lesson/step_timeline/answer", "wait 0.5", "screenshot " + w.file("fly1.png"), "wait 1",
           "screenshot " + w.file("fly2.png"), "wait 1", "host Micro TostarRecoder", "wait 0.2",
           "host mySdk voiceCallback 70", "host mySdk voiceCallback 72", "host mySdk voiceCallback 75",
           "host mySdk voiceCallback 71", "host mySdk voiceCallback 68", "wait 0.1",
           "screenshot " + w.file("meter.png"), "wait 5.4", "wait 4", "expect active step_write", "wait 0.5",
           "screenshot " + w.file("write0.png"), "drag step_write/position/1/0 step_write/position/1/0.4", "wait 0.2",
           "screenshot " + w.file("write40.png"), "drag step_write/position/1/0.4 step_write/position/1/1", "wait 0.3",
           "expect active lesson/step_drag", "screenshot " + w.file("drag.png")})
    script += line + "\n";
  ASSERT_EQ(w.run(script, true), 0) << w.log();

  auto shot = [&](const char* name) {
    auto img = load(w.work / name);
    EXPECT_TRUE(img.valid()) << name;
    return img;
  };
  // The video frame: 1280 x 720 around (0, 40); its pictures stand 0.7 of its height, centred.
  {
    auto one = shot("video1.png"), two = shot("video2.png");
    ASSERT_TRUE(one.valid() && two.valid());
    for (Box corner : {Box{-620, 300, -480, 380}, Box{480, -300, 620, -220}}) {
      EXPECT_GE(shareOfColour(one, corner, kShotOne), 0.9f) << "the first shot fills the video frame";
      EXPECT_LT(shareOfColour(one, corner, kShotTwo), 0.05f);
      EXPECT_GE(shareOfColour(two, corner, kShotTwo), 0.9f) << "the second shot follows at its time";
    }
    EXPECT_LT(shareOfColour(one, Box{-600, 0, -480, 80}, 0x222244), 0.05f) << "the frame is not the step's backdrop";
    EXPECT_GE(shareOfColour(one, Box{-800, -100, -700, 100}, 0x222244), 0.9f) << "the backdrop beside the frame";
    // The title is drawn above the frame, not across the picture: beside the picture, where a
    // centred title would start, the shot shows.
    EXPECT_GE(shareOfColour(one, Box{-300, 430, 300, 510}, kTitle), 0.05f) << "the title";
    for (Box side : {Box{-335, -30, -292, 30}, Box{292, -30, 335, 30}}) {
      EXPECT_GE(shareOfColour(one, side, kShotOne), 0.95f) << "beside the picture";
      EXPECT_LT(shareOfColour(one, side, kTitle), 0.01f) << "white text over the video";
    }
  }
  // The letter along its flight: at each screenshot, its card's upper-left corner is where the
  // clip puts it, and the place it started from is left.
  {
    auto card = [&](const engine::PixelImage& img, double t) {
      using P = engine::ClipProperty;
      float x = flight.value(P::PositionX, t), y = flight.value(P::PositionY, t), s = flight.value(P::ScaleX, t);
      return shareOfColour(img, Box::around(x - 100 * s, y + 100 * s, 20), kLetter);
    };
    auto start = shot("timeline.png"), one = shot("fly1.png"), two = shot("fly2.png");
    ASSERT_TRUE(start.valid() && one.valid() && two.valid());
    EXPECT_GE(card(start, 0), 0.9f) << "the card before the tap";
    EXPECT_GE(card(one, 0.5), 0.9f) << "the card half a second into its flight";
    EXPECT_GE(card(two, 1.5), 0.9f) << "the card one and a half seconds into its flight";
    Box startBottom = Box::around(-200, -100, 20);
    EXPECT_GE(shareOfColour(start, startBottom, kLetter), 0.9f);
    EXPECT_LT(shareOfColour(two, startBottom, kLetter), 0.05f) << "the card left its place";
    EXPECT_LT(card(two, 0), 0.5f) << "the corner it started at is left";
  }
  // The meter stands on the frame of the last report, 68: three bars lit.
  {
    auto img = shot("meter.png");
    ASSERT_TRUE(img.valid());
    Box level = Box::around(400, -300, 40);
    EXPECT_GE(shareOfColour(img, level, kLevelThree), 0.03f);
    EXPECT_LT(shareOfColour(img, level, kLevelFour), 0.005f);
  }
  // The stroke grows under the finger: nothing before tracing, its first part after 40 %.
  {
    auto before = shot("write0.png"), after = shot("write40.png");
    ASSERT_TRUE(before.valid() && after.valid());
    Box first{-230, -5, -130, 5}, last{130, -5, 230, 5};
    EXPECT_LT(shareOfColour(before, first, kStroke), 0.05f);
    EXPECT_GE(shareOfColour(after, first, kStroke), 0.8f);
    EXPECT_LT(shareOfColour(after, last, kStroke), 0.05f);
  }
  for (const char* name : {"video1.png", "timeline.png", "fly2.png", "write0.png", "write40.png", "drag.png"}) {
    auto img = shot(name);
    ASSERT_TRUE(img.valid());
    EXPECT_GE(shareOfColour(img, Box{-720, 470, -640, 500}, kScoreBar), 0.8f) << name << ": the score bar's face";
    EXPECT_GE(shareOfColour(img, Box::around(-850, 475, 10), kScoreStar), 0.8f) << name << ": its star";
    EXPECT_GE(shareOfColour(img, Box{-760, 426, -680, 432}, kScoreShadow), 0.8f) << name << ": its lower edge";
  }
}

}  // namespace
