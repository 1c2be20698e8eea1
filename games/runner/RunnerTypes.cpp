/*
 * Makes the runner, menu and read/write components known to the type registry and installs the
 * group scene's back key handling. Each entry ties a string to a C++ class, field or method, and
 * the strings are independent of the C++ names. Nothing is created here; the hook looks up the
 * live panel and player when it is called.
 */
#include "games/runner/RunnerTypes.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "frame/frameHooks.h"
#include "games/readWrite/ReadWriteTypes.h"
#include "games/runner/birdMain.h"
#include "games/runner/letterClick.h"
#include "games/runner/menue.h"
#include "games/runner/player.h"
#include "games/runner/scoreCompute.h"

namespace pinyin {

void registerRunnerTypes(engine::TypeRegistry& r) {
  using namespace pingyin;
  // Two classes are called player: the using directive above makes the bare name pingyin's, while
  // the menu's is always written menue::player.
  r.add<player>("pingyin.player")
      .field("zmList", &player::zmList)
      .field("zmSpritList", &player::zmSpritList)
      .field("zmSoundList", &player::zmSoundList)
      .field("starSound", &player::starSound)
      .field("birdClickAudioYes", &player::birdClickAudioYes)
      .field("birdClickAudioNo", &player::birdClickAudioNo)
      .field("yesSprite", &player::yesSprite)
      .field("noSprite", &player::noSprite)
      .field("roundSize", &player::roundSize)
      .field("idleSeconds", &player::idleSeconds)
      .field("maxReprompts", &player::maxReprompts)
      .method("replaySound", &player::replaySound)
      .method("bearAnimator", &player::bearAnimator)
      .method("computedScore", &player::computedScore)
      .method("nextSense", &player::nextSense);
  r.add<birdMain>("pingyin.birdMain").method("openBox", &birdMain::openBox);
  // The registered name starts with a capital and the C++ method does not, so a lookup has to use
  // "OnMouseDown".
  r.add<letterClick>("pingyin.letterClick").method("OnMouseDown", &letterClick::onMouseDown);
  r.add<scoreCompute>("pingyin.scoreCompute")
      .method("closeScoreComput", &scoreCompute::closeScoreComput)
      .method("OpenNextSense", &scoreCompute::OpenNextSense);
  r.add<menue::player>("menue.player").field("starMove", &menue::player::starMove);
  // Covers the read and write pages too, so calling registerRunnerTypes() is enough for both sets.
  registerReadWriteTypes(r);
  r.add<menue::groupButton>("menue.groupButton").method("onClick", &menue::groupButton::onClick);
  // The back key in a group scene goes back to the group menu, as the scene's back control does.
  frameHooks::sceneBack = [](engine::World& world) {
    auto* panel = scoreCompute::instance.get();
    // Returning false reports that the key was not used here. That happens without a score panel
    // or player, or when the panel belongs to a scene other than the active one.
    if (!panel || !player::instance || panel->object().scene() != world.activeScene()) return false;
    engine::Log::info("返回键：回到字母组");
    panel->closeScoreComput();
    return true;
  };
}

}  // namespace pinyin
