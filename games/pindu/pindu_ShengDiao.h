#pragma once
// A tone button ("shengdiao1" .. "shengdiao4"): marks the stored letters and shows them, by its
// own tone tables (ToneTables: DanYunMu, DanYunMu_ShengDiao1 … ShuangYunMu_ShengDiao4).
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/ui/Widgets.h"
#include "games/pindu/ToneMark.h"

namespace pinyin::pindu {

class pindu_ShengDiao : public engine::Component, public engine::ColliderMouseHandler, public ToneTables {
 public:
  std::string ShengDiao;
  engine::Ref<engine::Text> text;

  void start() override { ShengDiao = object().name(); }
  void onMouseDown() override;

  // Tone 1..4 named by a button name, 0 for any other name.
  static int toneOf(const std::string& name);
};

}  // namespace pinyin::pindu
