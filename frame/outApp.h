#pragma once
// The exit panel: its first child is the panel itself.
#include "engine/core/SceneObject.h"

namespace pinyin {

class outApp : public engine::Component {
 public:
  static inline engine::Ref<outApp> instance;
  void start() override;
  void openThis();
  void closeThis();
  void goOut();

 private:
  engine::SceneObject* panel() const { return object().child(0); }
};

}  // namespace pinyin
