/*
 * Runs the steps of lesson "o": a spoken prompt with a microphone answer, letters to tap, writing
 * and the closing drag game. Animation events call the methods of anim, which speak a clip, wait
 * for its length and then open the microphone or enable drawing. Progress goes through advance to
 * the lesson's main, while taps and stars are recorded on the way.
 */
#include "lessons/vowels/o/LessonO.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "lessonkit/drawController.h"

namespace pinyin::pinyinIndex::danyunmu::o {

namespace {
const std::vector<std::string> kClips{"dym_o_huayihua",  "dym_o_duoduohi",
                                      "dym_o_changjing", "dym_o_changjing_a",
                                      "o_xie_yanshi",    "micro_nilaiduyibiankaishiduba",
                                      "dym_o_shengdiao", "mofashi_gohome_stop",
                                      "pinyin_dianji",   "o_1sheng",
                                      "o_2sheng",        "o_3sheng",
                                      "o_4sheng",        "goodgame",
                                      "mofashi_tuo_o"};

void advance() {
  if (auto* m = main::instance.get()) m->nextScense();
}
}  // namespace

// Waits for the prompt's length before listening, and opens the microphone only if this step is
// still showing by then.
void anim::micro_nilaiduyibiankaishiduba() {
  vowels::say("micro_nilaiduyibiankaishiduba");
  auto* m = main::instance.get();
  invokeLater(vowels::lengthOf(m ? m->clip("micro_nilaiduyibiankaishiduba") : nullptr), [this] {
    if (object().activeInHierarchy()) openMicro();
  });
}

// These names are looked up as text and must equal the ones bound in registerTypes.
void anim::openMicro() { vowels::openMicro(object(), "microChange", "microStop"); }

// The report is only logged: its value does not decide anything, and no star is given. microStop
// moves on in the same way, so the child gets past this step with or without an answer.
void anim::microChange(std::string report) {
  engine::Log::info("volume " + report);
  if (object().activeInHierarchy()) advance();
}

void anim::microStop() {
  if (object().activeInHierarchy()) advance();
}

// The lesson moves on first, so the writing prompt is spoken for the new step.
void anim::openNextScense() {
  advance();
  dym_o_huayihua();
}

// Drawing is unlocked when the prompt's length has passed. The drawController is looked up at that
// moment, not when the clip starts, so the one present then is enabled.
void anim::dym_o_huayihua() {
  vowels::say("dym_o_huayihua");
  auto* m = main::instance.get();
  invokeLater(vowels::lengthOf(m ? m->clip("dym_o_huayihua") : nullptr), [] {
    if (auto* d = drawController::instance.get()) d->enAbeldDraw = true;
  });
}

void anim::scense01AnimaStop() { vowels::scense01AnimaStop(object()); }
void anim::openGooodGame() { vowels::openGooodGame(object()); }

// The letter hides itself, and the check on top then drops further presses, so one letter gives
// one tap and one star. Its parent's animation is set running again at speed 1.
void oClick::pressed() {
  if (!object().activeInHierarchy()) return;
  vowels::say("pinyin_dianji");
  object().setActive(false);
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
  vowels::setAnimSpeed(object().parent(), 1);
}

}  // namespace pinyin::pinyinIndex::danyunmu::o

namespace pinyin::pinyinIndex::danyunmu::o::o08 {

// The tap and the star are recorded before the rating opens.
void touchCallback::finish() {
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
  openRating();
}

}  // namespace pinyin::pinyinIndex::danyunmu::o::o08

namespace pinyin::pinyinIndex::danyunmu::o {

void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.pinyinIndex.danyunmu.o.";
  auto m = r.add<main>(g + "main");
  vowels::mainFields(m, kClips);
  auto a = r.add<anim>(g + "anim");
  // The two names listed last have methods of their own in anim, which add a wait and a follow-up
  // to the clip.
  vowels::clipEvents(a, kClips, {"micro_nilaiduyibiankaishiduba", "dym_o_huayihua"});
  a.method("micro_nilaiduyibiankaishiduba", &anim::micro_nilaiduyibiankaishiduba)
      .method("openMicro", &anim::openMicro)
      .method("microChange", &anim::microChange)
      .method("microStop", &anim::microStop)
      .method("openNextScense", &anim::openNextScense)
      .method("dym_o_huayihua", &anim::dym_o_huayihua)
      .method("scense01AnimaStop", &anim::scense01AnimaStop)
      .method("openGooodGame", &anim::openGooodGame);
  r.add<oClick>(g + "oClick").method("pressed", &oClick::pressed);
  vowels::registerCommon<microCallback, videoControl, nextBtn>(r, g);
  r.add<goodgame>(g + "goodgame");
  r.add<o07main>(g + "o07main").method("setDrawEnable", &o07main::setDrawEnable);
  r.add<o04::bihuaCallBack>(g + "o04.bihuaCallBack")
      .method("shendiao1", &o04::bihuaCallBack::shendiao1)
      .method("shendiao2", &o04::bihuaCallBack::shendiao2)
      .method("shendiao3", &o04::bihuaCallBack::shendiao3)
      .method("shendiao4", &o04::bihuaCallBack::shendiao4);
  // This method is spelled "shengdiao1", unlike the "shendiao" names of o04; the bound names must
  // keep their spelling.
  r.add<o07::bihuaCallBack>(g + "o07.bihuaCallBack").method("shengdiao1", &o07::bihuaCallBack::shengdiao1);
  vowels::registerDrag<o08::touchCallback>(r, g + "o08.touchCallback");
}

}  // namespace pinyin::pinyinIndex::danyunmu::o
