/*
 * Maps lesson keys to scene names and turns back-key presses into the exit flow. update() samples
 * the key and offers a new press to frameHooks::sceneBack first. A press not taken there is
 * counted, shows a toast and opens the exit panel, and two counted presses quit the app unless
 * resetCloseAppTime clears the count in between.
 */
#include "frame/globalData.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "frame/frameHooks.h"
#include "frame/outApp.h"

namespace pinyin {

const std::vector<LessonEntry>& lessonCatalogue() {
  static const std::vector<LessonEntry> lessons{
      {"a", "01a"},     {"o", "02o"},     {"e", "03e"},      {"i", "04i"},     {"u", "05u"},     {"v", "06v"},
      {"b", "07b"},     {"p", "08p"},     {"m", "09m"},      {"f", "10f"},     {"d", "11d"},     {"l", "12l"},
      {"t", "13t"},     {"n", "14n"},     {"g", "15g"},      {"k", "16k"},     {"h", "17h"},     {"j", "18j"},
      {"q", "19q"},     {"x", "20x"},     {"z", "21z"},      {"c", "22c"},     {"s", "23s"},     {"zh", "24zh"},
      {"ch", "25ch"},   {"sh", "26sh"},   {"r", "27r"},      {"y", "28y"},     {"w", "29w"},     {"ai", "30ai"},
      {"ei", "31ei"},   {"ui", "32ui"},   {"ao", "33ao"},    {"ou", "34ou"},   {"iu", "35iu"},   {"ie", "36ie"},
      {"ve", "37ve"},   {"er", "38er"},   {"an", "39an"},    {"en", "40en"},   {"in", "41in"},   {"un", "42un"},
      {"vn", "43vn"},   {"ang", "44ang"}, {"eng", "45eng"},  {"ing", "46ing"}, {"ong", "47ong"}, {"zhi", "48zhi"},
      {"chi", "49chi"}, {"shi", "50shi"}, {"ri", "51ri"},    {"zi", "52zi"},   {"ci", "53ci"},   {"si", "54si"},
      {"yi", "55yi"},   {"wu", "56wu"},   {"yu", "57yu"},    {"ye", "58ye"},   {"yue", "59yue"}, {"yuan", "60yuan"},
      {"yin", "61yin"}, {"yun", "62yun"}, {"ying", "63ying"}};
  return lessons;
}

globalData::globalData() {
  for (auto& l : lessonCatalogue()) ScenseLib.emplace(l.key, l.scene);
}

void globalData::start() {
  instance = this;
  world().dontDestroyOnLoad(&object());
}

std::optional<std::string> globalData::sceneFor(const std::string& key) const {
  auto it = ScenseLib.find(key);
  if (it == ScenseLib.end()) return std::nullopt;
  return it->second;
}

void globalData::update() {
  // Real time: the exit panel this opens holds the game's time still, and a second press must
  // still reach it.
  float dt = world().time().unscaledDeltaTime();
  // With frames of 0.016 s, i goes 0.016, 0.032, then a sample is taken and i restarts at 0.016,
  // so every second frame samples.
  if (i < 0.02f) {
    i += dt;
    return;
  }
  // Sampled every 0.02 s; a hold counts once, on the sample where the key becomes held.
  bool held = world().input().key(engine::Key::Back);
  if (held && !backHeldAtLastSample_ && frameHooks::sceneBack && frameHooks::sceneBack(world())) {
    // Remembered before returning, otherwise the same hold would look like a new press at the next
    // sample.
    backHeldAtLastSample_ = held;
    i = dt;
    return;
  }
  if (held && !backHeldAtLastSample_) {
    engine::Log::info("返回键：次数" + std::to_string(closeAppTime));
    frameHooks::showToast("再按一次返回退出");
    closeAppTime += 1;
    // Each counted press starts its own timer. After a press at 0 s, one at 1.5 s makes the count
    // 2 and quits, while one at 2.5 s finds it cleared and counts as the first again.
    startRoutine(resetCloseAppTime());
    if (auto* exit = outApp::instance.get()) exit->openThis();
  }
  backHeldAtLastSample_ = held;
  if (closeAppTime >= 2) world().app().quit();
  i = 0;
  i += dt;
}

engine::Routine globalData::resetCloseAppTime() {
  // Real seconds, because the open exit panel stops game time and the count would never clear.
  co_await engine::realSeconds(2);
  closeAppTime = 0;
}

}  // namespace pinyin
