/*
 * Moves lesson "ü" along: steps end in advance() after a caught fish, a finished video, a stopped
 * voice or a completed drag. The video step runs as a routine that sleeps for the length of the
 * video, while the others react to calls. Rewards and counts are given before the scene changes,
 * and registerTypes exposes the handlers under their string names.
 */
#include "lessons/vowels/v/LessonV.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "net/mySdk.h"
#include "progress/goodGameMain.h"

namespace pinyin::pinyinIndex::danyunmu::v {

namespace {
// The four "v_bihua_" names are built from the stroke number by v10's clipFor, and "e_huayihua" is
// returned by its clipName, so these entries must keep their spelling.
const std::vector<std::string> kClips{"dym_v_zhaoyizhao", "mofashi_tuo_v", "v_mofashi_gohome", "v_xieyixie_yanshi",
                                      "e_huayihua",       "v_game_over",   "v_zhaomofashi",    "v_bihua_1",
                                      "v_bihua_2",        "v_bihua_3",     "v_bihua_4"};

void advance() {
  if (auto* m = main::instance.get()) m->nextScense();
}
}  // namespace

void anim::openNextScense() { advance(); }
void anim::scense01AnimaStop() { vowels::scense01AnimaStop(object()); }
void anim::openGooodGame() { vowels::openGooodGame(object()); }
void anim::gohomeExchange() { vowels::gohomeExchange(object()); }

// Differs by one letter from openGooodGame, and both are registered. This one opens the result
// screen directly, with fixed values of 1 and the name of the active scene, and does nothing when
// no screen is alive.
void anim::openGoodGame() {
  if (auto* screen = goodGameMain::instance.get()) screen->toggleGoodGame(1, 1, 1, vowels::activeSceneName(world()));
}

void videoWait::start() { startRoutine(waitVideo()); }

engine::Routine videoWait::waitVideo() {
  auto* o = object().find("video/videoPlayer");
  // Held as a Ref because the wait below spans many frames, in which the player may be destroyed.
  engine::Ref<engine::VideoPlayer> player = o ? o->getComponent<engine::VideoPlayer>() : nullptr;
  // Without a player the wait is 0 seconds and the step still advances, so a missing video does
  // not hold up the lesson.
  co_await engine::seconds(player ? player->length() : 0);
  // Fetched again after the wait; the pointer must not be carried over from before it.
  if (auto* p = player.get()) p->pause();
  advance();
}

}  // namespace pinyin::pinyinIndex::danyunmu::v

namespace pinyin::pinyinIndex::danyunmu::v::v02 {

void scense02Main::fishClick() {
  // Clicks before changeIsClick are ignored. After one call to it, the first click earns the star
  // and the tap, and the next finds the flag cleared.
  if (!isClick) return;
  vowels::giveStar();
  if (auto* m = main::instance.get()) m->addTap();
  advance();
  isClick = false;
}

}  // namespace pinyin::pinyinIndex::danyunmu::v::v02

namespace pinyin::pinyinIndex::danyunmu::v::v06 {

void scense06Main::stopVoice() {
  // The voice is paused before the scene changes, so that it does not run on into the next step.
  // Without an sdk object the step just advances.
  if (auto* sdk = mySdk::instance.get()) sdk->voicePause();
  advance();
}

}  // namespace pinyin::pinyinIndex::danyunmu::v::v06

namespace pinyin::pinyinIndex::danyunmu::v::v11 {

// The shared drag set-up still has to run, so the base start is called first; the step then adds
// one to main's speak count.
void touchCallback::start() {
  dragLetter::start();
  if (auto* m = main::instance.get()) m->addSpeak();
}

// Plays the state that the animator is already in and then sets its speed to 0, so the first child
// holds still in that pose. If there is no animator, nothing happens.
void touchCallback::arrived() {
  if (auto* a = vowels::animatorOf(object().child(0))) {
    a->play(a->currentStateName(), 0.0001);
    a->setSpeed(0);
  }
}

// This drag step goes straight to the next scene, where those of "o" and "u" open the rating.
void touchCallback::finish() {
  vowels::giveStar();
  advance();
}

}  // namespace pinyin::pinyinIndex::danyunmu::v::v11

namespace pinyin::pinyinIndex::danyunmu::v {

void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.pinyinIndex.danyunmu.v.";
  auto m = r.add<main>(g + "main");
  vowels::mainFields(m, kClips);
  auto a = r.add<anim>(g + "anim");
  vowels::clipEvents(a, kClips);
  a.method("openNextScense", &anim::openNextScense)
      .method("scense01AnimaStop", &anim::scense01AnimaStop)
      .method("openGooodGame", &anim::openGooodGame)
      .method("openGoodGame", &anim::openGoodGame)
      .method("gohomeExchange", &anim::gohomeExchange);
  vowels::registerCommon<microCallback, videoControl, nextBtn>(r, g);
  // No method is bound here, since the routine begins by itself in start().
  r.add<videoWait>(g + "videoWait");
  r.add<v02::scense02Main>(g + "v02.scense02Main")
      .method("changeIsClick", &v02::scense02Main::changeIsClick)
      .method("fishClick", &v02::scense02Main::fishClick);
  r.add<v06::scense06Main>(g + "v06.scense06Main").method("stopVoice", &v06::scense06Main::stopVoice);
  // The uneven spellings, "setDrawEable" here and "shnegdiao2" to "shnegdiao4" below, are the
  // names callers must use; correcting one alone would break the lookup.
  r.add<v10::scense10Main>(g + "v10.scense10Main").method("setDrawEable", &v10::scense10Main::setDrawEable);
  r.add<v10::bihuaCallBack>(g + "v10.bihuaCallBack")
      .method("shengdiao1", &v10::bihuaCallBack::shengdiao1)
      .method("shnegdiao2", &v10::bihuaCallBack::shnegdiao2)
      .method("shnegdiao3", &v10::bihuaCallBack::shnegdiao3)
      .method("shnegdiao4", &v10::bihuaCallBack::shnegdiao4);
  vowels::registerDrag<v11::touchCallback>(r, g + "v11.touchCallback");
}

}  // namespace pinyin::pinyinIndex::danyunmu::v
