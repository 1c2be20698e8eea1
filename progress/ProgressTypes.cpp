#include "progress/ProgressTypes.h"

#include "engine/core/TypeRegistry.h"
#include "progress/MyRoad.h"
#include "progress/PlayNum.h"
#include "progress/PlaySetting.h"
#include "progress/TipNum.h"

namespace pinyin {

void registerProgressTypes(engine::TypeRegistry& r) {
  r.add<MyRoad>("MyRoad");
  r.add<PlayNum>("PlayNum")
      .method("AddPlayNnm", &PlayNum::AddPlayNnm)
      .method("PlayerUpload", &PlayNum::PlayerUpload)
      .method("PlayerGetload", &PlayNum::PlayerGetload)
      .method("InitializePlayerDaTa", &PlayNum::InitializePlayerDaTa);
  r.add<TipNum>("TipNum")
      .field("overWindow", &TipNum::overWindow)
      .field("settingWindow", &TipNum::settingWindow)
      .field("tipName1", &TipNum::tipName1)
      .field("tipName2", &TipNum::tipName2)
      .field("tipName3", &TipNum::tipName3)
      .field("tipName4", &TipNum::tipName4)
      .method("tipRenew", &TipNum::tipRenew)
      .method("openoverWindow", &TipNum::openoverWindow)
      .method("closeoverWindow", &TipNum::closeoverWindow)
      .method("openTipSetting", &TipNum::openTipSetting)
      .method("closeTipSetting", &TipNum::closeTipSetting);
  r.add<PlaySetting>("PlaySetting")
      .field("toggle", &PlaySetting::toggle)
      .field("dropdown", &PlaySetting::dropdown)
      .method("resetPlay", &PlaySetting::resetPlay)
      .method("dianjiToggle", &PlaySetting::dianjiToggle)
      .method("chooseDropdown", &PlaySetting::chooseDropdown)
      .method("renderPlay", &PlaySetting::renderPlay)
      .method("closeThis", &PlaySetting::closeThis)
      .method("openThis", &PlaySetting::openThis);
}

}  // namespace pinyin
