#pragma once
// The real app with the settings centre and the time-out panel, plus taps and gate answers.
#include <chrono>
#include <ctime>
#include <map>
#include <string>

#include "engine/platform/Parse.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"
#include "settings/jzyz.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class SettingFixture : public AppFixture {
 protected:
  void start(const std::map<std::string, std::string>& stored = {}) {
    for (auto& [k, v] : stored) world().store().setString(k, v);
    boot();
    step(2);
  }
  void openMap() {
    world().loadScene("pinyin_map");
    step(3);  // switch, first frame, then the starts of what that frame showed
  }
  // A fixed local time today.
  void setClock(int hour, int minute) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 20;
    t.tm_isdst = -1;
    auto at = std::chrono::system_clock::from_time_t(std::mktime(&t));
    world().time().setLocalClock([at] { return at; });
  }
  // Clicks the button at path; false when it is missing or hidden.
  bool tap(const std::string& path) {
    auto* o = find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b || !o->activeInHierarchy()) return false;
    b->click();
    step(1);
    return true;
  }
  bool shown(const std::string& path) {
    auto* o = find(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    auto* o = find(path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label " + path + ">";
  }
  std::string stored(const std::string& key) { return world().store().getString(key); }
  // The answer buttons' parent of a gate ("setting/Panel/jzyz/box" or "timeOut/timeOutPanel/timeJzyz").
  gateQuestion* question(const std::string& gate) {
    auto* o = find(gate + "/control");
    return o ? o->getComponent<gateQuestion>() : nullptr;
  }
  // The number of the first button showing (or not showing) the product of the labels.
  int buttonFor(const std::string& gate, bool right) {
    auto x = engine::parseInt32(text(gate + "/control/left"));
    auto y = engine::parseInt32(text(gate + "/control/right"));
    if (!x || !y) return 0;
    for (int n = 1; n <= 6; ++n) {
      auto shownNumber = engine::parseInt32(text(gate + "/numbers/number" + std::to_string(n) + "/Text"));
      if (shownNumber && (*shownNumber == *x * *y) == right) return n;
    }
    return 0;
  }
  bool answer(const std::string& gate, bool right) {
    int n = buttonFor(gate, right);
    return n && tap(gate + "/numbers/number" + std::to_string(n));
  }
  // Steps whole seconds in quarter-second frames.
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 4 + 0.5); ++i) world().step(0.25f);
  }

  static constexpr const char* kSettingGate = "setting/Panel/jzyz/box";
  static constexpr const char* kTimeGate = "timeOut/timeOutPanel/timeJzyz";
};

}  // namespace pinyin::test
