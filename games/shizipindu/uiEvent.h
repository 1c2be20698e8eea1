#pragma once
// The literacy panels: pictures "tu", characters "zi" and the wrong characters "cuowu", their
// paging, the pick of a character and the wrong-character list with its panel.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pinyin::shizipindu {

class uiEvent : public engine::Component {
 public:
  static inline engine::Ref<uiEvent> instance;
  static constexpr float PageWidth = 1300;
  static constexpr int PageFrames = 52;

  bool cuowu = false;
  engine::Ref<engine::SceneObject> CenTer, window, cuowupage;
  std::string CuowuZi;
  int CuowuNum = 0;
  std::map<std::string, engine::Ref<engine::SceneObject>> ziButtonAll;
  std::vector<engine::Ref<engine::SceneObject>> tuButtonAll;
  std::vector<engine::Ref<engine::SceneObject>> cuowuButtonAll;
  int cuowuButtPages = 0;
  engine::Ref<engine::SceneObject> nowButton;
  engine::Color cuowuButtonColor{1, 0.95f, 0.65f, 1};
  int PageNum1 = 0, PageNum2 = 0, PageNum3 = 0;

  void start() override;
  void onDestroy() override;

  void ButtonOpenGameobject(int a);
  void leftButton(engine::SceneObject* row);
  void rightButton(engine::SceneObject* row);
  void gameButtonClick();
  void initializeRect(const std::string& name);
  engine::Routine AddcuowuButton(std::string gamename);
  // index: the removed button's place in cuowuButtonAll.
  engine::Routine ReduceCuowuButton(std::string gamename, int index);

  // The row (pages) and the dots strip of a panel.
  engine::SceneObject* row(const std::string& panel) const;
  engine::SceneObject* dots(const std::string& panel) const;
  // Buttons on the first page of the "zi" row.
  int pageSize() const;

 private:
  void registerZiButtons();
  engine::Routine buildCuowu();
  engine::Routine GoDirection(engine::SceneObject* row, int direction);
  bool mayMove(engine::SceneObject* row, int direction) const;
  void addCuowuPage();
  engine::SceneObject* placeCuowuButton(const std::string& name, engine::SceneObject* page);
  void uploadList();
  void showEmptyNote();
};

}  // namespace pinyin::shizipindu
