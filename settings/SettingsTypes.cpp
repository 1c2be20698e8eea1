/*
 * Enters the settings components in the engine's type registry under string names, with the
 * methods and fields to be reached by name. One function does it all, in a chain of calls per type
 * that starts with r.add. The compiler checks the member pointers but not the strings, so renaming
 * a C++ member leaves its registered name as it was. Members left out of a chain, such as the
 * private ones, are not registered here.
 */
#include "settings/SettingsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "settings/backSound.h"
#include "settings/controlCenterBtn.h"
#include "settings/jzyz.h"
#include "settings/menueMain.h"
#include "settings/parentsPage.h"
#include "settings/settingMain.h"
#include "settings/signOutAsk.h"
#include "settings/timeout.h"

namespace pinyin {

// The registry is only borrowed for the call. A new component in these headers needs its own add
// line here to be registered with the others.
void registerSettingsTypes(engine::TypeRegistry& r) {
  // parentsPage::practiceWrong sends a message named "closeSetting" to its root object, the same
  // name as the method registered here, so check both before renaming either.
  r.add<settingMain>("settingMain")
      .method("openSetting", &settingMain::openSetting)
      .method("initSetting", &settingMain::initSetting)
      .method("updateLoginStatus", &settingMain::updateLoginStatus)
      .method("closeSetting", &settingMain::closeSetting)
      .method("toggleSettingUi", &settingMain::toggleSettingUi)
      .method("controlIntroduce", &settingMain::controlIntroduce)
      .method("reportIntroduce", &settingMain::reportIntroduce)
      .method("outApp", &settingMain::outApp)
      .method("ConnectUrlPrivacy", &settingMain::ConnectUrlPrivacy)
      .method("ConnectUrlUser", &settingMain::ConnectUrlUser);
  r.add<openSettingUi>("openSettingUi").method("openSettingUI", &openSettingUi::openSettingUI);
  // The prefix keeps this apart from settime.main, as both C++ classes are called main. No methods
  // are listed; the class declares only awake, start and a private helper.
  r.add<menue::main>("menue.main");
  r.add<menue::closeSetting>("menue.closeSetting").method("closeui", &menue::closeSetting::closeui);
  r.add<controlCenterBtn>("controlCenterBtn")
      .method("settimeBtnClick", &controlCenterBtn::settimeBtnClick)
      .method("topBtnClick", &controlCenterBtn::topBtnClick)
      .method("linkOurBtnClick", &controlCenterBtn::linkOurBtnClick)
      .method("closeLinkOurPanel", &controlCenterBtn::closeLinkOurPanel)
      .method("playSettingBtnClick", &controlCenterBtn::playSettingBtnClick)
      .method("backGroundMusicBtnClick", &controlCenterBtn::backGroundMusicBtnClick)
      .method("scoreBtnClick", &controlCenterBtn::scoreBtnClick)
      .method("shareBtnClick", &controlCenterBtn::shareBtnClick);
  // Needs no method entries: its start and onEnable overrides both call refresh.
  r.add<updateBackgoundIcon>("updateBackgoundIcon");
  // refresh is not registered, since openPage calls it before showing the page.
  r.add<parentsPage>("parentsPage")
      .method("openPage", &parentsPage::openPage)
      .method("closePage", &parentsPage::closePage)
      .method("practiceWrong", &parentsPage::practiceWrong);
  r.add<signOutAsk>("signOutAsk")
      .field("outButton", &signOutAsk::outButton)
      .method("openAsk", &signOutAsk::openAsk)
      .method("cancelAsk", &signOutAsk::cancelAsk)
      .method("confirmSignOut", &signOutAsk::confirmSignOut);

  // numberListObj is declared in gateQuestion, so its member pointer has that class's type, even
  // when named through a derived class. The cast turns it into a pointer to a member of
  // controlNum, the type being registered.
  r.add<controlNum>("controlNum")
      .field("numberListObj", static_cast<engine::Ref<engine::SceneObject> controlNum::*>(&gateQuestion::numberListObj))
      .method("createNumber", &controlNum::createNumber)
      .method("renderNumber", &controlNum::renderNumber)
      .method("setValue", &controlNum::setValue);
  r.add<timeControlNum>("timeControlNum")
      .field("numberListObj",
             static_cast<engine::Ref<engine::SceneObject> timeControlNum::*>(&gateQuestion::numberListObj))
      .method("createNumber", &timeControlNum::createNumber)
      .method("renderNumber", &timeControlNum::renderNumber)
      .method("setValue", &timeControlNum::setValue);
  // The two button types share the method name numberButtonClick, so only the type name tells the
  // settings gate's button from the time-out gate's.
  r.add<numberButton>("numberButton").method("numberButtonClick", &numberButton::numberButtonClick);
  r.add<timeNumberButton>("timeNumberButton").method("numberButtonClick", &timeNumberButton::numberButtonClick);
  r.add<jzyz>("jzyz").method("closeJzyzBox", &jzyz::closeJzyzBox);
  r.add<timeJzyz>("timeJzyz").method("closeJzyzBox", &timeJzyz::closeJzyzBox);
  // Registered without a prefix, unlike settime.close below, which is a different class.
  r.add<close>("close").method("btnClick", &close::btnClick);

  r.add<timeout>("timeout")
      .method("checkTimeOut", &timeout::checkTimeOut)
      .method("saveTimeLength", &timeout::saveTimeLength)
      .method("changeTimeLength", &timeout::changeTimeLength);
  r.add<timeOutPanel>("timeOutPanel")
      .method("openTimeOutPanel", &timeOutPanel::openTimeOutPanel)
      .method("closeTimeOutPanel", &timeOutPanel::closeTimeOutPanel);
  r.add<settime::main>("settime.main").method("closeSetTimeout", &settime::main::closeSetTimeout);
  r.add<settime::buttonClick>("settime.buttonClick").method("btnClick", &settime::buttonClick::btnClick);
  r.add<settime::inputText>("settime.inputText")
      .method("onEndEdit", &settime::inputText::onEndEdit)
      .method("endEdit", &settime::inputText::endEdit);
  r.add<settime::submit>("settime.submit").method("submitClick", &settime::submit::submitClick);
  r.add<settime::close>("settime.close").method("closeSettime", &settime::close::closeSettime);
  // Only the clips are registered as fields; the audio source and the routine handle are not.
  r.add<backSound>("backSound")
      .field("backgroundAudio", &backSound::backgroundAudio)
      .field("globalTapAudio", &backSound::globalTapAudio)
      .method("playAudio", &backSound::playAudio)
      .method("stopPlayAudio", &backSound::stopPlayAudio)
      .method("goPlayAudio", &backSound::goPlayAudio)
      .method("setColume", &backSound::setColume)
      .method("playLocalSound", &backSound::playLocalSound);
  r.add<volumeCtrl>("volumeCtrl")
      .method("openVolumePanel", &volumeCtrl::openVolumePanel)
      .method("closeVolumePanel", &volumeCtrl::closeVolumePanel)
      .method("onVolumeChange", &volumeCtrl::onVolumeChange);
}

}  // namespace pinyin
