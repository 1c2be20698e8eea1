/*
 * Gathers the names of whatever touches the answer box into one string, which the tone, confirm
 * and clear buttons read or reset through a static reference.
 */
#include "games/pindu/pindu_text.h"

#include "engine/physics/Collider2D.h"

namespace pinyin {

void pindu_text::start() {
  _text = this;
  text.clear();
  shengdiao.clear();
}

void pindu_text::onDestroy() {
  // A newer box may have taken the reference, so only its current holder resets it.
  if (_text.get() == this) _text.reset();
}

void pindu_text::onTriggerEnter2D(engine::Collider2D& other) { text += other.object().name(); }

std::string pindu_text::storedLetters() {
  auto* box = _text.get();
  return box ? box->text : std::string();
}

void pindu_text::resetAnswer(engine::Text* label, const std::vector<engine::Ref<engine::SceneObject>>& tiles) {
  if (label) label->text.clear();
  if (auto* box = _text.get()) {
    box->text.clear();
    box->shengdiao.clear();
  }
  for (auto& t : tiles)
    if (auto* tile = t.get()) tile->setActive(true);
}

}  // namespace pinyin
