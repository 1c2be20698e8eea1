/*
 * Decides whether a lesson may open and shows which ones have been played. The marks are drawn
 * from the player record and then serve as input themselves: CanPlay finds the first unplayed
 * lesson by looking for the first inactive mark, so renewMarks must have run after a change to the
 * record.
 */
#include "progress/TipNum.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "progress/PlayNum.h"

namespace pinyin {

void TipNum::start() {
  tipNameAll.clear();
  // Group order, then child order, gives each mark its index, which must match the lesson order in
  // PlayNum::scenesName.
  for (auto* group : {tipName1.get(), tipName2.get(), tipName3.get(), tipName4.get()}) {
    if (!group) continue;
    for (auto& c : group->children()) tipNameAll.emplace_back(c.get());
  }
  renewMarks();
  closeoverWindow();
  closeTipSetting();
  instance = this;
}

void TipNum::renewMarks() {
  auto* record = PlayNum::instance.get();
  for (size_t j = 0; j < tipNameAll.size(); ++j) {
    auto* mark = tipNameAll[j].get();
    if (!mark) continue;
    bool played = record && j < record->scenesName.size() &&
                  record->alreadyPlayscName.find(record->scenesName[j]) != std::string::npos;
    mark->setActive(played);
  }
}

// Adds up frame time until it passes two seconds, sets isClick once and then stays idle.
void TipNum::update() {
  if (isClick) return;
  MapTime += world().time().deltaTime();
  if (MapTime > 2) {
    MapTime = 0;
    isClick = true;
  }
}

bool isFreeLesson(const std::string& scName) { return scName == "01a" || scName == "02o"; }

int TipNum::CanPlay(const std::string& scName) {
  if (isFreeLesson(scName)) {
    engine::Log::info("关卡01a,02o直接进入");
    return 1;
  }
  auto* record = PlayNum::instance.get();
  if (!record) return 1;
  if (record->isalreadyPlayscName) {
    // The frontier is the first inactive mark, or one past the end when all are active. With marks
    // 0 to 2 on and 3 off, lesson 2 opens at once, lesson 3 goes on to the daily limit and lesson
    // 5 is refused with 0.
    size_t frontier = tipNameAll.size();
    for (size_t j = 0; j < tipNameAll.size(); ++j) {
      auto* mark = tipNameAll[j].get();
      if (mark && !mark->activeSelf()) {
        frontier = j;
        break;
      }
    }
    auto it = std::find(record->scenesName.begin(), record->scenesName.end(), scName);
    size_t k = static_cast<size_t>(it - record->scenesName.begin());
    if (k < frontier) {
      engine::Log::info("关卡已经完成过,正常进入");
      return 1;
    }
    if (k > frontier) {
      engine::Log::info("未按顺序游玩");
      return 0;
    }
  }
  if (!record->iscanNnm) return 1;
  // With PlayNnm 2 and canNnm 2 the answer is -1. While the in-order rule is on, lessons before
  // the frontier have already returned and are not held to this limit.
  if (record->PlayNnm >= record->canNnm) {
    engine::Log::info("当天游玩次数上限");
    return -1;
  }
  engine::Log::info("游玩新关卡");
  return 1;
}

void TipNum::tipRenew(std::string scName) {
  if (scName == "pinyin_map") renewMarks();
}

void TipNum::openoverWindow() {
  if (auto* w = overWindow.get()) w->setActive(true);
}
void TipNum::closeoverWindow() {
  if (auto* w = overWindow.get()) w->setActive(false);
}
void TipNum::openTipSetting() {
  if (auto* w = settingWindow.get()) w->setActive(true);
}
void TipNum::closeTipSetting() {
  if (auto* w = settingWindow.get()) w->setActive(false);
}

}  // namespace pinyin
