/*
 * Binds string names to the members of lesson m's two components, shachongji and tong.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/m/shachongji.h"
#include "lessons/initials/m/tong.h"

namespace pinyin::shenmu::m09 {

// Registers lesson m's games under "pinyin.shenmu.m09".
void registerTypes(engine::TypeRegistry& r) {
  // The animator and audio source are not registered, because start() finds them on the first
  // child and on the object itself.
  r.add<shachongji>("pinyin.shenmu.m09.shachongji")
      .field("FgameObject", &shachongji::FgameObject)
      .field("TgameObject", &shachongji::TgameObject)
      .field("chongzi_All", &shachongji::chongzi_All)
      .field("droptime", &shachongji::droptime);
  // DianJi is registered too, so its value decides whether Yes() and No() respond at first.
  r.add<tong>("pinyin.shenmu.m09.tong")
      .field("FgameObject", &tong::FgameObject)
      .field("TgameObject", &tong::TgameObject)
      .field("Audio", &tong::Audio)
      .field("PlayableDirector", &tong::PlayableDirector)
      .field("DianJi", &tong::DianJi)
      .method("Yes", &tong::Yes)
      .method("No", &tong::No);
}

}  // namespace pinyin::shenmu::m09
