/*
 * Binds string names to the components of lesson k and to those fields and methods that are
 * reached by name. The strings are separate from the C++ identifiers, so the two can be renamed
 * independently.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/k/Baoshi.h"
#include "lessons/initials/k/SoundRecording.h"
#include "lessons/initials/k/Timeline_way.h"
#include "lessons/initials/k/kMain.h"
#include "lessons/initials/k/sm_k_chongzi.h"
#include "lessons/initials/k/sm_k_pindu_qingwa.h"
#include "lessons/initials/k/sm_k_qingwa.h"
#include "lessons/initials/k/zhaoK.h"

namespace pinyin::shenmu::k16 {

// Registers lesson k's games under "pinyin.shenmu.k16".
void registerTypes(engine::TypeRegistry& registry) {
  // A std::string, because two plain character literals could not be joined with +.
  const std::string k = "pinyin.shenmu.k16.";
  registry.add<kMain>(k + "kMain").field("thisName", &kMain::thisName);
  registry.add<sm_k_chongzi>(k + "sm_k_chongzi")
      .field("DianJi", &sm_k_chongzi::DianJi)
      .field("chi", &sm_k_chongzi::chi)
      .field("qingwa", &sm_k_chongzi::qingwa)
      .method("tapped", &sm_k_chongzi::tapped);
  // Idlet takes a string argument, the name of the animator bool to clear. StartDianJi and
  // StartChongzi are static and are not registered as fields.
  registry.add<sm_k_qingwa>(k + "sm_k_qingwa")
      .field("shetou", &sm_k_qingwa::shetou)
      .field("chongzi_All", &sm_k_qingwa::chongzi_All)
      .field("FgameObject", &sm_k_qingwa::FgameObject)
      .field("TgameObject", &sm_k_qingwa::TgameObject)
      .field("anim", &sm_k_qingwa::anim)
      .method("Startdianji", &sm_k_qingwa::Startdianji)
      .method("Idlet", &sm_k_qingwa::Idlet);
  registry.add<sm_k_pindu_qingwa>(k + "sm_k_pindu_qingwa").method("Enter", &sm_k_pindu_qingwa::Enter);
  // Only methods are listed: the flags they set are static and belong to no single instance.
  registry.add<Timeline_way>(k + "Timeline_way")
      .method("Strat_Baoshi", &Timeline_way::Strat_Baoshi)
      .method("StartTuoDong", &Timeline_way::StartTuoDong)
      .method("Start_Luzi", &Timeline_way::Start_Luzi);
  // anim and luzi may stay empty, as start() then looks for them; Ps is always taken from the
  // starting position.
  registry.add<Baoshi>(k + "Baoshi")
      .field("PlayableDirector", &Baoshi::PlayableDirector)
      .field("anim", &Baoshi::anim)
      .field("luzi", &Baoshi::luzi);
  // Go and No must keep these names, since start() passes the same strings to the recorder.
  registry.add<SoundRecording>(k + "SoundRecording")
      .field("FgameObject", &SoundRecording::FgameObject)
      .field("TgameObject", &SoundRecording::TgameObject)
      .method("Go", &SoundRecording::Go)
      .method("No", &SoundRecording::No);
  registry.add<zhaoK>(k + "zhaoK").field("gameObjectK", &zhaoK::gameObjectK).field("time", &zhaoK::time);
}

}  // namespace pinyin::shenmu::k16
