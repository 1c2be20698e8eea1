#pragma once
// The access rules the map asks before opening a lesson, the played marks and the two notices.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace pinyin {

// The lessons open to everyone: no sign-in, no play count.
bool isFreeLesson(const std::string& scName);

class TipNum : public engine::Component {
 public:
  static inline engine::Ref<TipNum> instance;

  engine::Ref<engine::SceneObject> overWindow;
  engine::Ref<engine::SceneObject> settingWindow;
  engine::Ref<engine::SceneObject> tipName1, tipName2, tipName3, tipName4;
  std::vector<engine::Ref<engine::SceneObject>> tipNameAll;
  float MapTime = 0;
  bool isClick = false;

  void start() override;
  void update() override;

  // 1 may open; 0 refused, out of order; -1 refused, today's allowance used up.
  int CanPlay(const std::string& scName);
  void tipRenew(std::string scName);
  void openoverWindow();
  void closeoverWindow();
  void openTipSetting();
  void closeTipSetting();

 private:
  void renewMarks();
};

}  // namespace pinyin
