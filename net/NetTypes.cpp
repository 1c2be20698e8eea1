#include "net/NetTypes.h"

#include "engine/core/TypeRegistry.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "net/utils.h"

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
      .method("voiceCallback", &mySdk::voiceCallback);
  r.add<httpRequest>("httpRequest");
  r.add<utils>("utils");
}

}  // namespace pinyin
