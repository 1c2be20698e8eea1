#pragma once
// Free finger drawing: each press starts a new coloured line that grows while the finger stays
// inside a padded box.
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

namespace pinyin {

class huaxian : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> parentObj;
  engine::Ref<engine::SceneObject> posiObj;
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::SceneObject> clone;
  int i = 0;
  float lineStartWith = 0.2f;
  float lineEndWidth = 0.2f;
  float padding = 50;
  float posix = 0, posiy = 0, posix2 = 0, posiy2 = 0;

  void start() override;
  void update() override;
  // Removes every line drawn so far (the board's clear button).
  void Clear();

 private:
  engine::Vec3 toScreen(engine::Vec3 world) const;
  engine::Vec3 toWorld(engine::Vec2 screen) const;
  bool inside(engine::Vec2 screen) const;
  std::vector<engine::Ref<engine::SceneObject>> lines_;
};

}  // namespace pinyin
