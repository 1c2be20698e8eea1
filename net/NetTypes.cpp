#include "net/NetTypes.h"

#include "engine/core/TypeRegistry.h"
#include "net/httpRequest.h"
#include "net/loginBtn.h"
#include "net/mySdk.h"
#include "net/top.h"
#include "net/userrInfo.h"
#include "net/utils.h"
#include "net/wxAgree.h"

namespace pinyin {

void registerNetTypes(engine::TypeRegistry& r) {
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
  r.add<httpRequest>("httpRequest");
  r.add<utils>("utils");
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
  r.add<loginBtn>("loginBtn").method("wxLogin", &loginBtn::wxLogin).method("logout", &loginBtn::logout);
  r.add<top>("top").method("closeTop", &top::closeTop);
}

}  // namespace pinyin
