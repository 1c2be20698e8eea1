#pragma once
// A wrong answer's response: the object shakes and a gentle try-again sound plays (the clip, or
// the shared "framwork/Sound_effect/pinyin_tryagain"). Bound to a wrong choice's button, or
// called from code with answer(o).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class wrongAnswer : public engine::Component {
 public:
  static constexpr const char* kDefaultClip = "framwork/Sound_effect/pinyin_tryagain";
  static constexpr double kShakeSeconds = 0.5;

  std::shared_ptr<engine::AudioClip> clip;

  void onDisable() override;
  void update() override;
  void shake();
  bool shaking() const { return left_ > 0; }

  // The response on o (its wrongAnswer, added when it has none).
  static wrongAnswer& answer(engine::SceneObject& o);

 private:
  void endShake();
  double left_ = 0;
  engine::Vec3 rest_;
};

}  // namespace pinyin
