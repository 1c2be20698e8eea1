#include "progress/ProgressTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "frame/frameHooks.h"
#include "progress/MyRoad.h"
#include "progress/PlayNum.h"
#include "progress/PlaySetting.h"
#include "progress/TipNum.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"

namespace pinyin {

void registerProgressTypes(engine::TypeRegistry& r) {
  frameHooks::signedIn = [](engine::World& world) {
    if (auto* record = PlayNum::instance.get()) {
      record->beginSignIn();
      record->PlayerGetload();
    }
    if (world.activeScene() && world.activeScene()->name() == "pinyin_map")
      if (auto* tips = TipNum::instance.get()) tips->tipRenew("pinyin_map");
  };
  frameHooks::signedOut = [] {
    if (auto* record = PlayNum::instance.get()) record->signedOut();
  };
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
  r.add<scoreMain>("scoreMain")
      .field("wjx", &scoreMain::wjx)
      .method("createXing", &scoreMain::createXing)
      .method("addScore", &scoreMain::addScore)
      .method("openScore", &scoreMain::openScore)
      .method("playAudio", &scoreMain::playAudio)
      .method("smallXingAnimPlay", &scoreMain::smallXingAnimPlay);
  r.add<wjx>("wjx").field("speedTime", &wjx::speedTime).field("speed", &wjx::speed).method("starMove", &wjx::starMove);
  r.add<mofashiCtrl>("mofashiCtrl").method("destroyMFS", &mofashiCtrl::destroyMFS);
  r.add<goodGameMain>("goodGameMain")
      .field("goodGamePanel", &goodGameMain::goodGamePanel)
      .field("Text_xingxing", &goodGameMain::Text_xingxing)
      .field("Text_kaikou", &goodGameMain::Text_kaikou)
      .field("Text_hudong", &goodGameMain::Text_hudong)
      .field("starSound", &goodGameMain::starSound)
      .method("toggleGoodGame", static_cast<void (goodGameMain::*)()>(&goodGameMain::toggleGoodGame));
  r.add<scoreButtom>("scoreButtom")
      .method("rePlay", &scoreButtom::rePlay)
      .method("loadNextScense", &scoreButtom::loadNextScense);
}

}  // namespace pinyin
