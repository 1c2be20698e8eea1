/*
 * Ties component classes to fixed string names, with the fields and methods that are reachable by
 * string. The strings are independent of the C++ identifiers, so a class can be renamed freely
 * while its string stays, but changing a string breaks the data that uses it.
 */
#include "frame/FrameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "frame/canvasTouch.h"
#include "frame/globalData.h"
#include "frame/loadStatic.h"
#include "frame/loadingMain.h"
#include "frame/maskMain.h"
#include "frame/outApp.h"
#include "frame/sceneButtons.h"

namespace pinyin {

void registerFrameTypes(engine::TypeRegistry& r) {
  r.add<globalData>("globalData").field("startScense", &globalData::startScense);
  r.add<loadStatic>("loadStatic");
  r.add<bootEnter>("bootEnter").field("sceneName", &bootEnter::sceneName);
  r.add<loadingMain>("loadingMain").method("starPlay", &loadingMain::starPlay);
  r.add<loadingButtons>("loadingButtons").method("startPlay", &loadingButtons::startPlay);
  r.add<openScenseByName>("openScenseByName").method("openScense", &openScenseByName::openScense);
  r.add<menue::openSence>("menue.openSence").method("loadScnse", &menue::openSence::loadScnse);
  r.add<commonReturn>("commonReturn").method("returnButtonClick", &commonReturn::returnButtonClick);
  r.add<openNextScense>("openNextScense").method("openMenue", &openNextScense::openMenue);
  r.add<outApp>("outApp")
      .method("openThis", &outApp::openThis)
      .method("closeThis", &outApp::closeThis)
      .method("goOut", &outApp::goOut);
  r.add<maskMain>("maskMain").method("toggleMask", &maskMain::toggleMask);
  r.add<openNextCtrl>("openNextCtrl");
  // The canvas field is not registered, because start() fills it from the parent object.
  r.add<canvasTouch>("canvasTouch");
  // Two ways to end an effect: data sets lifetime for a timer, or an animation event calls
  // destroyObj by name.
  r.add<danControl>("danControl")
      .field("lifetime", &danControl::lifetime)
      .method("destroyObj", &danControl::destroyObj);
}

}  // namespace pinyin
