/*
 * Edits the lesson limits on working copies and hands them to the player record only when
 * renderPlay runs. Opening and closing both go through resetPlay, which reloads the copies and the
 * controls from the record, so choices that were not applied are dropped.
 */
#include "progress/PlaySetting.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "progress/PlayNum.h"

namespace pinyin {

void PlaySetting::start() {
  instance = this;
  if (auto* panel = object().child(0)) panel->setActive(false);
}

void PlaySetting::resetPlay() {
  auto* record = PlayNum::instance.get();
  if (!record) return;
  Num = record->canNnm;
  iscanNnm = record->iscanNnm;
  isalreadyPlayscName = record->isalreadyPlayscName;
  // Selecting fires the change handlers, which set the same values again.
  bool applies = iscanNnm;
  // Locals hold the record's values because the handlers fired by the controls write to the
  // members.
  int num = Num;
  bool inOrder = isalreadyPlayscName;
  if (auto* d = dropdown.get()) {
    // The last entry stands for no daily limit, so the number search stops before it and it is
    // selected when iscanNnm is false.
    int last = static_cast<int>(d->options.size()) - 1;
    if (applies) {
      for (int i = 0; i < last; ++i) {
        auto n = engine::parseInt32(d->options[i]);
        if (n && *n == num) {
          d->setValue(i);
          break;
        }
      }
    } else if (last >= 0) {
      d->setValue(last);
    }
  }
  if (auto* t = toggle.get()) t->setIsOn(inOrder);
  Num = num;
  iscanNnm = applies;
  isalreadyPlayscName = inOrder;
}

void PlaySetting::dianjiToggle(bool on) { isalreadyPlayscName = on; }

void PlaySetting::chooseDropdown(int i) {
  // Index 3 switches the limit off and leaves Num at its last value.
  if (i == 3) {
    iscanNnm = false;
    return;
  }
  iscanNnm = true;
  auto* d = dropdown.get();
  if (!d || i < 0 || i >= static_cast<int>(d->options.size())) return;
  auto n = engine::parseInt32(d->options[i]);
  if (!n) {
    engine::Log::error("allowance entry is not a number: " + d->options[i]);
    return;
  }
  Num = *n;
  engine::Log::info(std::to_string(Num));
}

void PlaySetting::renderPlay() {
  // changeSetting also uploads the record when a user is signed in.
  if (auto* record = PlayNum::instance.get()) record->changeSetting(Num, iscanNnm, isalreadyPlayscName);
  if (auto* panel = object().child(0)) panel->setActive(false);
}

void PlaySetting::closeThis() {
  resetPlay();
  if (auto* panel = object().child(0)) panel->setActive(false);
}

void PlaySetting::openThis() {
  resetPlay();
  if (auto* panel = object().child(0)) panel->setActive(true);
}

}  // namespace pinyin
