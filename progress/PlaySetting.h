#pragma once
// The parents' lesson dialog: daily allowance and the in-order rule. Its first child is the panel.
#include "engine/core/Component.h"
#include "engine/ui/Controls.h"

namespace pinyin {

class PlaySetting : public engine::Component {
 public:
  static inline engine::Ref<PlaySetting> instance;

  int Num = 2;
  bool iscanNnm = true;
  bool isalreadyPlayscName = true;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Dropdown> dropdown;

  void start() override;
  void resetPlay();
  void dianjiToggle(bool on);
  void chooseDropdown(int i);
  void renderPlay();
  void closeThis();
  // Shows the dialog loaded from the record.
  void openThis();
};

}  // namespace pinyin
