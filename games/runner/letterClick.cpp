/*
 * Turns a tap on a letter into one run of the bear. It rejects taps that come during a sound, a
 * run or feedback, then records the bird, both positions and whether the answer is right;
 * paoStatus hands the rest to birdMain::fixedUpdate().
 */
#include "games/runner/letterClick.h"

#include "games/runner/birdMain.h"
#include "games/runner/player.h"

namespace pinyin::pingyin {

engine::SceneObject* letterClick::birdObject() const {
  auto* row = birdMain::instance.get();
  for (engine::SceneObject* o = &object(); o; o = o->parent())
    if (row && o->parent() == &row->object()) return o;
  return nullptr;
}

void letterClick::onMouseDown() {
  auto* row = birdMain::instance.get();
  auto* driver = player::instance.get();
  if (!row || !driver) return;
  // An accepted tap clears both flags, so further taps are refused until player::nextSense() sets
  // tapStatus again.
  if (!row->tapStatus && !row->first) return;
  if (driver->next && driver->next->activeSelf()) return;
  if (driver->audioPlaying() || row->paoStatus) return;
  // Before the first target sound there is nothing to answer.
  if (driver->girlFlag || driver->moveOnPending()) return;
  engine::SceneObject* bird = birdObject();
  const std::string* target = driver->target();
  if (!bird || !target || !row->bear) return;
  int k = driver->birdNumber(bird->name());
  if (k < 1 || static_cast<size_t>(k) > driver->zmIndex.size()) return;
  // Bird numbers start at 1. For bird 3 with zmIndex[2] = 4, the letter shown is ZM[4], and that
  // is compared with the target.
  size_t shown = static_cast<size_t>(driver->zmIndex[static_cast<size_t>(k - 1)]);
  if (shown >= driver->ZM.size()) return;
  row->tapObj = bird;
  row->tapStatus = false;
  row->first = false;
  engine::Vec3 at = transform().position();
  row->tapPosition = {at.x, at.y};
  engine::Vec3 b = row->bear->transform().position();
  row->bearInitPosition = {b.x, b.y};
  row->objIndex = k - 1;
  driver->result = driver->ZM[shown] == *target;
  driver->scoreAddFlage = true;
  row->paoStatus = true;
}

}  // namespace pinyin::pingyin
