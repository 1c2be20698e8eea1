/*
 * Ties four content components to the names scene files use, along with the fields and methods
 * offered by name. The strings are the contract: odd spellings such as "downCancle" and
 * "taegetScenseName" must stay as scenes have them, even if the C++ member is renamed.
 */
#include "content/ContentTypes.h"

#include "content/downMain.h"
#include "content/readDown.h"
#include "content/updateCtrl.h"
#include "engine/core/TypeRegistry.h"

namespace pinyin {

void registerContentTypes(engine::TypeRegistry& r) {
  r.add<downMain>("downMain")
      .field("scName", &downMain::scName)
      .field("loadingText", &downMain::loadingText)
      .method("downStart", &downMain::downStart)
      .method("downCancle", &downMain::downCancle)
      .method("updateDownloadText", &downMain::updateDownloadText);
  r.add<updateCtrl>("updateCtrl")
      .method("initDownLoad", &updateCtrl::initDownLoad)
      .method("startDwonLoad", &updateCtrl::startDwonLoad)
      .method("closeUpdate", &updateCtrl::closeUpdate);
  r.add<readDown>("readDown").field("cover", &readDown::cover).method("btnClick", &readDown::btnClick);
  // Registered with readDown as its base type; btnClick is bound again here, through downLoad.
  r.add<downLoad, readDown>("downLoad")
      .field("abResName", &downLoad::abResName)
      .field("taegetScenseName", &downLoad::taegetScenseName)
      .method("btnClick", &downLoad::btnClick);
}

}  // namespace pinyin
