/*
 * Registers the sign-in, request and host components by name, and connects the frame layer's toast
 * hook to the host component. The hook lets frame code show a message without depending on mySdk
 * directly. As with the map's types, the strings stand apart from the C++ identifiers and must
 * stay matched to them.
 */
#include "net/NetTypes.h"

#include "engine/core/TypeRegistry.h"
#include "frame/frameHooks.h"
#include "net/httpRequest.h"
#include "net/loginBtn.h"
#include "net/mySdk.h"
#include "net/top.h"
#include "net/userrInfo.h"
#include "net/utils.h"
#include "net/welcomeMain.h"
#include "net/wxAgree.h"

namespace pinyin {

void registerNetTypes(engine::TypeRegistry& r) {
  // Looks up the instance at each call rather than capturing it, so the hook can be installed
  // before any mySdk exists; until then, messages are dropped.
  frameHooks::toast = [](const std::string& text) {
    if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast(text);
  };
  // showAndroidToast can be reached two ways, by this name and through the hook above, so a change
  // to it affects both.
  r.add<mySdk>("mySdk")
      .method("login", &mySdk::login)
      .method("voiceStart", &mySdk::voiceStart)
      .method("voicePause", &mySdk::voicePause)
      .method("showAndroidToast", &mySdk::showAndroidToast)
      .method("initPermission", &mySdk::initPermission)
      .method("HWupdateApp", &mySdk::HWupdateApp)
      .method("installApk", &mySdk::installApk)
      .method("ouApp", &mySdk::ouApp)
      .method("voiceCallback", &mySdk::voiceCallback)
      .method("loginCallBack", &mySdk::loginCallBack)
      .method("loginCallBackHW", &mySdk::loginCallBackHW);
  // Registered without members: Get and Post take a callback and are called from C++, not by name.
  r.add<httpRequest>("httpRequest");
  r.add<utils>("utils");
  // Its two fields can be set by name; wxLogin is also a method name on other types below, each
  // entry pointing to its own class.
  r.add<wxAgree>("wxAgree")
      .field("iscanGetPhoneCode", &wxAgree::iscanGetPhoneCode)
      .field("dianji", &wxAgree::dianji)
      .method("togglewxpayPanel", &wxAgree::togglewxpayPanel)
      .method("CtrlWindow", &wxAgree::CtrlWindow)
      .method("ConnectUrlPrivacy", &wxAgree::ConnectUrlPrivacy)
      .method("ConnectUrlUser", &wxAgree::ConnectUrlUser)
      .method("wxLogin", &wxAgree::wxLogin)
      .method("hwLogin", &wxAgree::hwLogin)
      .method("getPhoneCode", &wxAgree::getPhoneCode)
      .method("phoneCodeOneKeyLogin", &wxAgree::phoneCodeOneKeyLogin)
      .method("changeCodeColor", &wxAgree::changeCodeColor);
  r.add<userrInfo>("userrInfo")
      .field("headUrl", &userrInfo::headUrl)
      .method("updateUserInfo", &userrInfo::updateUserInfo)
      .method("getUserInfoByOpenid", &userrInfo::getUserInfoByOpenid);
  // Here wxLogin belongs to loginBtn, so changing it leaves the wxAgree and welcomeButtoms
  // versions as they are.
  r.add<loginBtn>("loginBtn").method("wxLogin", &loginBtn::wxLogin).method("logout", &loginBtn::logout);
  r.add<welcomeMain>("welcomeMain")
      .field("useragPanel", &welcomeMain::useragPanel)
      .field("wxBtn", &welcomeMain::wxBtn)
      .field("playBtn", &welcomeMain::playBtn)
      .field("visitorBtn", &welcomeMain::visitorBtn)
      .method("starPlay", &welcomeMain::starPlay);
  // starPlay is registered for both this type and welcomeMain; the type name decides which one
  // runs.
  r.add<welcomeButtoms>("welcomeButtoms")
      .method("starPlay", &welcomeButtoms::starPlay)
      .method("userComfirm", &welcomeButtoms::userComfirm)
      .method("userCancel", &welcomeButtoms::userCancel)
      .method("wxLoginBottonClick", &welcomeButtoms::wxLoginBottonClick)
      .method("wxLogin", &welcomeButtoms::wxLogin)
      .method("openUser", &welcomeButtoms::openUser)
      .method("closeUser", &welcomeButtoms::closeUser);
  r.add<top>("top").method("closeTop", &top::closeTop);
}

}  // namespace pinyin
