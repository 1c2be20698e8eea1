#pragma once
// The answer box: keeps the untoned letters dropped on it and the tone last applied.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class pindu_text : public engine::Component {
 public:
  static inline engine::Ref<pindu_text> _text;
  // Stored letters and the name of the tone button last applied; empty stands for none.
  std::string text;
  std::string shengdiao;

  void start() override;
  void onDestroy() override;
  void onTriggerEnter2D(engine::Collider2D& other) override;

  // The stored letters of the live answer box ("" without one).
  static std::string storedLetters();
  // Empties the label, forgets the stored letters and tone, and shows every tile again.
  static void resetAnswer(engine::Text* label, const std::vector<engine::Ref<engine::SceneObject>>& tiles);
};

}  // namespace pinyin
