/*
 * Starts the version check for the practice package named by the button's parent, clearing the
 * shared isClick flag so that further presses are ignored while the flag is down.
 */
#include "games/practiceBtnClick.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "frame/globalData.h"
#include "progress/TipNum.h"

namespace pinyin {

std::string practiceBtnClick::practiceKey() const {
  engine::SceneObject* parent = object().parent();
  if (!parent) return {};
  const std::string& n = parent->name();
  size_t at = n.find('_');
  // Only the first underscore splits, so "a_b_c" gives "b_c".
  return at == std::string::npos ? std::string() : n.substr(at + 1);
}

void practiceBtnClick::openPractice() {
  auto* tips = TipNum::instance.get();
  auto* g = globalData::instance.get();
  if (!tips || !g || !tips->isClick || !g->startScense) return;
  tips->isClick = false;
  std::string key = practiceKey();
  if (key.empty()) return;
  engine::Log::info("scense name == " + key);
  startRoutine(checkResVer(key));
}

}  // namespace pinyin
