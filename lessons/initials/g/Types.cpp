/*
 * Registers the gem and the furnace, each with its own timeline field. The methods goTimeline and
 * AnimatorNext are registered too, since each sends the step on when called by name.
 */
#include "engine/core/TypeRegistry.h"
#include "lessons/initials/InitialsTypes.h"
#include "lessons/initials/g/Baoshi.h"
#include "lessons/initials/g/Luzi.h"

namespace pinyin::shenmu::g15 {

// Registers lesson g's game under "pinyin.shenmu.g15".
void registerTypes(engine::TypeRegistry& registry) {
  const std::string g = "pinyin.shenmu.g15.";
  registry.add<Baoshi>(g + "Baoshi")
      .field("PlayableDirector", &Baoshi::PlayableDirector)
      .field("luzi", &Baoshi::luzi)
      .method("goTimeline", &Baoshi::goTimeline);
  registry.add<Luzi>(g + "Luzi")
      .field("PlayableDirector", &Luzi::PlayableDirector)
      .method("AnimatorNext", &Luzi::AnimatorNext);
}

}  // namespace pinyin::shenmu::g15
