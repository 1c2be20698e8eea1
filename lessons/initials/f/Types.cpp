/*
 * Registers lesson f's read-aloud and axe game in one call, although their classes live in two
 * different namespaces. The registered names follow the same split, so each group has its own
 * prefix.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/f/AxeGame.h"
#include "lessons/initials/f/SoundRecording.h"

namespace pinyin::shenmu::f10 {

// Registers lesson f's games: the read-aloud under "pinyin.shenmu.f10", the axe game under
// "pindu.shenmu.f10".
void registerTypes(engine::TypeRegistry& registry) {
  auto reading = registry.add<SoundRecording>("pinyin.shenmu.f10.SoundRecording");
  kit::readAloudFields(reading);
  // "Go" and "No" are the names Sound() hands to starRecoder(), so they must stay the same in both
  // places.
  reading.field("PlayableDirector", &SoundRecording::PlayableDirector)
      .method("Sound", &SoundRecording::Sound)
      .method("Go", &SoundRecording::Go)
      .method("No", &SoundRecording::No);

  namespace axe = pinyin::pindu::shenmu::f10;
  const std::string g = "pindu.shenmu.f10.";
  registry.add<axe::sm_f_futou>(g + "sm_f_futou")
      .field("FgameObject", &axe::sm_f_futou::FgameObject)
      .field("TgameObject", &axe::sm_f_futou::TgameObject)
      .field("chongzi_All", &axe::sm_f_futou::chongzi_All)
      .field("anim", &axe::sm_f_futou::anim)
      .field("Audio", &axe::sm_f_futou::Audio)
      .method("Back", &axe::sm_f_futou::Back);
  // No fields are listed because start() sets the insect's fall time, speed and spin in code.
  registry.add<axe::sm_f_chongzi>(g + "sm_f_chongzi");
  registry.add<axe::sm_f_pindu_futou>(g + "sm_f_pindu_futou")
      .field("anim", &axe::sm_f_pindu_futou::anim)
      .method("Enter", &axe::sm_f_pindu_futou::Enter);
}

}  // namespace pinyin::shenmu::f10
