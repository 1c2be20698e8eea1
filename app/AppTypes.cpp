/*
 * Fills a type registry with component classes, each under a string key, and ties chosen data
 * members and member functions to further strings. Each entry starts with add, and the field and
 * method calls chained after it apply to that same type. Types added without such calls, as
 * canvasTouch is, are known by their key alone.
 */
#include "app/AppTypes.h"

#include "app/canvasTouch.h"
#include "app/globalData.h"
#include "app/loadStatic.h"
#include "app/loadingMain.h"
#include "app/maskMain.h"
#include "app/outApp.h"
#include "app/sceneButtons.h"
#include "app/welcomeMain.h"
#include "engine/core/TypeRegistry.h"

namespace pinyin {

// Nothing here checks the strings against the C++ identifiers, so renaming a member means changing
// the pointer and leaving the string as scene files spell it.
void registerAppTypes(engine::TypeRegistry& r) {
  r.add<globalData>("globalData").field("startScense", &globalData::startScense);
  r.add<loadStatic>("loadStatic");
  r.add<bootEnter>("bootEnter").field("sceneName", &bootEnter::sceneName);
  r.add<loadingMain>("loadingMain")
      .method("starPlay", &loadingMain::starPlay);
  // startPlay here and starPlay on loadingMain are different strings, so one cannot stand in for
  // the other.
  r.add<loadingButtons>("loadingButtons").method("startPlay", &loadingButtons::startPlay);
  r.add<openScenseByName>("openScenseByName").method("openScense", &openScenseByName::openScense);
  // The key has a dot where C++ has the scope menue::openSence; it is a plain literal, not derived
  // from the type.
  r.add<menue::openSence>("menue.openSence").method("loadScnse", &menue::openSence::loadScnse);
  r.add<commonReturn>("commonReturn").method("returnButtonClick", &commonReturn::returnButtonClick);
  r.add<openNextScense>("openNextScense").method("openMenue", &openNextScense::openMenue);
  r.add<outApp>("outApp")
      .method("openThis", &outApp::openThis)
      .method("closeThis", &outApp::closeThis)
      .method("goOut", &outApp::goOut);
  r.add<maskMain>("maskMain").method("toggleMask", &maskMain::toggleMask);
  r.add<openNextCtrl>("openNextCtrl");
  r.add<canvasTouch>("canvasTouch");
  r.add<welcomeMain>("welcomeMain")
      .field("useragPanel", &welcomeMain::useragPanel)
      .field("wxBtn", &welcomeMain::wxBtn)
      .field("playBtn", &welcomeMain::playBtn)
      .field("visitorBtn", &welcomeMain::visitorBtn)
      .method("starPlay", &welcomeMain::starPlay);
  r.add<welcomeButtoms>("welcomeButtoms")
      .method("starPlay", &welcomeButtoms::starPlay)
      .method("userComfirm", &welcomeButtoms::userComfirm)
      .method("userCancel", &welcomeButtoms::userCancel)
      .method("wxLoginBottonClick", &welcomeButtoms::wxLoginBottonClick)
      .method("wxLogin", &welcomeButtoms::wxLogin)
      .method("openUser", &welcomeButtoms::openUser)
      .method("closeUser", &welcomeButtoms::closeUser);
  r.add<danControl>("danControl").field("lifetime", &danControl::lifetime).method("destroyObj", &danControl::destroyObj);
}

}  // namespace pinyin
