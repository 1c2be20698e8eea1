/*
 * Makes lesson b's components known to the registry under their text names, with the fields and
 * methods that can be reached by name. The bird game's classes are listed one by one, while the
 * three recording steps share a template because they differ only in type and name.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/b/BirdGame.h"
#include "lessons/initials/b/ReadAloud.h"

namespace pinyin::shenmu::b07 {

namespace {
// The members come from RecordingStep, so &T::FgameObject is a pointer to a base member; the field
// type is spelled out for that reason. "Go" and "No" must match the names RecordingStep::start()
// gives to starRecoder().
template <typename T>
void recording(engine::TypeRegistry& r, const std::string& name) {
  using Ref = engine::Ref<engine::SceneObject>;
  r.add<T>(name)
      .template field<Ref>("FgameObject", &T::FgameObject)
      .template field<Ref>("TgameObject", &T::TgameObject)
      .template field<engine::Ref<engine::Timeline>>("PlayableDirector", &T::PlayableDirector)
      .method("Go", &T::Go)
      .method("No", &T::No);
}
}  // namespace

// Registers lesson b's games under "pinyin.shenmu.b07".
void registerTypes(engine::TypeRegistry& registry) {
  const std::string g = "pinyin.shenmu.b07.";
  registry.add<Niao>(g + "Niao")
      .field("FgameObject", &Niao::FgameObject)
      .field("TgameObject", &Niao::TgameObject)
      .field("chongzi_All", &Niao::chongzi_All)
      .field("anim", &Niao::anim)
      .field("speed", &Niao::speed);
  registry.add<ChongZi>(g + "ChongZi").field("niao", &ChongZi::niao);
  registry.add<sm_b_Tong>(g + "sm_b_Tong")
      .field("FgameObject", &sm_b_Tong::FgameObject)
      .field("TgameObject", &sm_b_Tong::TgameObject)
      .method("GameObjectNext", &sm_b_Tong::GameObjectNext);
  // The entry is kept in a variable so that readAloudFields() can add the fields common to
  // read-aloud bars.
  auto bar = registry.add<jingling_Jingdu>(g + "jingling_Jingdu");
  kit::readAloudFields(bar);
  recording<SoundRecording1>(registry, g + "SoundRecording1");
  recording<SoundRecording2>(registry, g + "SoundRecording2");
  recording<SoundRecording3>(registry, g + "SoundRecording3");
}

}  // namespace pinyin::shenmu::b07
