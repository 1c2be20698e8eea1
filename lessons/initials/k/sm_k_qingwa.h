#pragma once
// Lesson k's frog: its tongue (shetou) eats the tapped insect. The eating clip ends with the
// event Idlet(chi), chi naming the animator's bool of that insect; when no insect is left and
// the tongue is empty, the step moves on.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::k16 {

class sm_k_qingwa : public engine::Component {
 public:
  // Taps on insects accepted at all, and while no insect is being eaten; both start afresh in
  // each loaded scene.
  static inline bool StartDianJi = false;
  static inline bool StartChongzi = true;

  engine::Ref<engine::SceneObject> shetou;
  engine::Ref<engine::SceneObject> chongzi_All;
  engine::Ref<engine::SceneObject> FgameObject;
  engine::Ref<engine::SceneObject> TgameObject;
  engine::Ref<engine::Animator> anim;

  static constexpr double kCheckSeconds = 0.1;

  void awake() override;
  void start() override;
  // Taps on insects start; with none to eat the step moves on at once.
  void Startdianji();
  void Idlet(std::string chi);
  bool tongueEmpty() const { return kit::containerEmpty(shetou.get()); }

 private:
  void finishIfDone();
  bool done_ = false;
  static inline kit::PerScene scene_;
};

}  // namespace pinyin::shenmu::k16
