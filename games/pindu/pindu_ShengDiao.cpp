/*
 * On a tap, takes the tone from the button's name, marks the stored letters and writes the label.
 */
#include "games/pindu/pindu_ShengDiao.h"

#include "engine/platform/Log.h"
#include "games/pindu/ToneMark.h"
#include "games/pindu/pindu_text.h"

namespace pinyin::pindu {

int pindu_ShengDiao::toneOf(const std::string& name) {
  for (int t = 1; t <= 4; ++t)
    if (name == "shengdiao" + std::to_string(t)) return t;
  return 0;
}

void pindu_ShengDiao::onMouseDown() {
  int tone = toneOf(ShengDiao);
  if (tone == 0) return;
  auto* label = text.get();
  if (!label || label->text.empty()) return;
  auto* box = pindu_text::_text.get();
  if (box && box->shengdiao == ShengDiao) return;
  // Starts from the untoned letters, not the label, so changing tone replaces the old mark: "hǎo"
  // goes back to "hao" and becomes "hào".
  auto r = toneMark(pindu_text::storedLetters(), tone, *this);
  if (!r) return;
  engine::Log::info(r->multiLetter ? "判断为双韵母" : "判断为单韵母");
  if (box) {
    box->text = r->letters;
    box->shengdiao = ShengDiao;
  }
  label->text = r->label;
}

}  // namespace pinyin::pindu
