/*
 * Compares world corners on enabling and at every update, so buttons follow a row while it slides.
 */
#include "games/shizipindu/PageClip.h"

#include "engine/core/SceneObject.h"

namespace pinyin::shizipindu {

void PageClip::onEnable() { clip(); }
void PageClip::update() { clip(); }

void PageClip::clip() {
  auto* row = object().child(0);
  if (!row) return;
  engine::Vec3 view[4];
  transform().worldCorners(view);
  const float eps = 0.5f;
  for (auto& page : row->children())
    for (auto& button : page->children()) {
      engine::Vec3 c[4];
      button->transform().worldCorners(c);
      // Only left and right edges count. The half unit of tolerance keeps a button flush with the
      // border from vanishing through rounding.
      bool inside = c[0].x >= view[0].x - eps && c[2].x <= view[2].x + eps;
      if (button->activeSelf() != inside) button->setActive(inside);
    }
}

}  // namespace pinyin::shizipindu
