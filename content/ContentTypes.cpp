#include "content/ContentTypes.h"

#include "content/downMain.h"
#include "content/readDown.h"
#include "content/updateCtrl.h"
#include "engine/core/TypeRegistry.h"
#include "map/buttonEvent.h"
#include "map/mapBtnClick.h"
#include "map/mapsMain.h"
#include "settings/backSound.h"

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
  r.add<downLoad, readDown>("downLoad")
      .field("abResName", &downLoad::abResName)
      .field("taegetScenseName", &downLoad::taegetScenseName)
      .method("btnClick", &downLoad::btnClick);

  r.add<mapsMain>("mapsMain").method("openMeune", &mapsMain::openMeune);
  r.add<map01Main>("map01Main");
  r.add<dymData>("dymData");
  r.add<mapBtnClick>("mapBtnClick")
      .field("loadingText", &mapBtnClick::loadingText)
      .method("opcenScenseClick", &mapBtnClick::opcenScenseClick);
  r.add<buttonEvent>("buttonEvent")
      .field("eParent", &buttonEvent::eParent)
      .field("eWaitTime", &buttonEvent::eWaitTime)
      .field("yhcObj", &buttonEvent::yhcObj)
      .field("QWobj", &buttonEvent::QWobj)
      .field("HUAobj", &buttonEvent::HUAobj)
      .field("XTZpointer", &buttonEvent::XTZpointer)
      .method("HLBclick", &buttonEvent::HLBclick)
      .method("GJclick", &buttonEvent::GJclick)
      .method("XTZclick", &buttonEvent::XTZclick)
      .method("eTap", &buttonEvent::eTap)
      .method("treeClick", &buttonEvent::treeClick)
      .method("YHCclick", &buttonEvent::YHCclick)
      .method("YHCdestroy", &buttonEvent::YHCdestroy)
      .method("QWclick", &buttonEvent::QWclick)
      .method("QWCdestroy", &buttonEvent::QWCdestroy)
      .method("HUAclick", &buttonEvent::HUAclick)
      .method("resetHua", &buttonEvent::resetHua)
      .method("wuyaClick", &buttonEvent::wuyaClick)
      .method("daidaiClick", &buttonEvent::daidaiClick)
      .method("huaCllick", &buttonEvent::huaCllick)
      .method("baoshiClick", &buttonEvent::baoshiClick);

  r.add<backSound>("backSound")
      .field("backgroundAudio", &backSound::backgroundAudio)
      .field("globalTapAudio", &backSound::globalTapAudio)
      .method("playAudio", &backSound::playAudio)
      .method("stopPlayAudio", &backSound::stopPlayAudio)
      .method("goPlayAudio", &backSound::goPlayAudio)
      .method("setColume", &backSound::setColume)
      .method("playLocalSound", &backSound::playLocalSoundBound);
  r.add<volumeCtrl>("volumeCtrl")
      .method("openVolumePanel", &volumeCtrl::openVolumePanel)
      .method("closeVolumePanel", &volumeCtrl::closeVolumePanel)
      .method("onVolumeChange", &volumeCtrl::onVolumeChange);
}

}  // namespace pinyin
