/*
 * Runs lesson "e": its introduction scene, the read-aloud check, the drag reactions and the
 * registration of its scripts by name. Animation events arrive at anim, which forwards them to the
 * introduction or moves the lesson on. The introduction keeps references to its objects and tells
 * its story by switching them on and off. Drag handlers count the tap on main and leave the
 * visible change, with its star, to the introduction.
 */
#include "lessons/vowels/e/LessonE.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace pinyin::pinyinIndex::danyunmu::e {

namespace {
// registerTypes passes this one list both to the controller's fields and to the animation's clip
// events, so a name changed here changes in both. setEShow also asks for "dym_e_zimu" by its text.
const std::vector<std::string> kClips{"e_jiangjie",
                                      "dym_e_duoduo_xiangwenti",
                                      "dym_e_dabaie_huichibang_ehuitou",
                                      "dym_e_dabaie_e_zimu_xuian",
                                      "dym_e_zimu",
                                      "dym_e_zimu_play",
                                      "dym_e_duoduo_du_e",
                                      "e_shengdiao",
                                      "mofashi_gohome_stop2",
                                      "e_xieyixie_yanshi",
                                      "mofashi_gohome",
                                      "dabaie_guohe",
                                      "pinyin_dianji",
                                      "e_huayahua_e1",
                                      "e_huayihua_e2",
                                      "e_huayihua_e3",
                                      "e_huayihua_e4",
                                      "e_huayihua",
                                      "mofashi_tuo_e",
                                      "goodgame"};

void advance() {
  if (auto* m = main::instance.get()) m->nextScense();
}
// An empty reference is skipped, so an object absent from the scene does not stop the rest of a
// change.
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}
scense02Main* intro() { return scense02Main::instance.get(); }
}  // namespace

// The references are filled once, here, by object name. The methods below work through them, so
// awake has to run before the first animation event or drag reaches this scene.
void scense02Main::awake() {
  instance = this;
  auto& o = object();
  duoduoStandObj = o.findDeep("dym_e_duoduo_xiangwenti_up");
  duckStopObj = o.findDeep("dym_e_dabaie_huichibang_stop_up");
  duckPlayObj = o.findDeep("dym_e_dabaie_huichibang_play1_up");
  duckTurnObj = o.findDeep("dym_e_dabaie_huichibang_ehuitou_up");
  duoduoExplObj = o.findDeep("dym_e_duoduo_jiangjie3_up");
  duckLineObj = o.findDeep("dym_e_dabaie_e_zimu_xuian_up");
  zmEObj = o.findDeep("dym_e_zimu_up");
  zmEFlayObj = o.findDeep("dym_e_duoduo_du_e");
  duckMoveObj = o.findDeep("dym_e_dabaie_huichibang_play2_up");
}

void scense02Main::duckPlay() {
  show(duckPlayObj, true);
  show(duckStopObj, false);
}

// Answers the drag on the duck by replacing the playing duck and the standing figure with the
// turning duck and the explaining figure. duckStopObj is not touched because duckPlay has already
// hidden it. The star is given here, while the tap is counted by the caller, duckClick::dragged.
void scense02Main::duckClick() {
  show(duckPlayObj, false);
  show(duoduoStandObj, false);
  show(duoduoExplObj, true);
  show(duckTurnObj, true);
  vowels::giveStar();
}

void scense02Main::openDuckLine() { show(duckLineObj, true); }

void scense02Main::setEShow() {
  vowels::say("dym_e_zimu");
  show(zmEObj, true);
}

void scense02Main::speakE() {
  vowels::giveStar();
  show(zmEFlayObj, true);
  show(duoduoExplObj, false);
}

// Clears what duckClick and setEShow brought up before the moving duck appears.
void scense02Main::duckMove() {
  show(duckTurnObj, false);
  show(zmEObj, false);
  show(duckMoveObj, true);
}

void anim::openMicro() { vowels::openMicro(object(), "voiceChange", "voiceStop"); }

// The report's text is not read: its arrival is enough to move on, with no loudness limit as in
// lesson "a". The active check drops a report that comes after the step was hidden, which would
// otherwise skip a step.
void anim::voiceChange(std::string) {
  if (object().activeInHierarchy()) advance();
}

void anim::voiceStop() {
  if (!object().activeInHierarchy()) return;
  // Counted from a time of 0, the first and second stops ask again and the third moves on, so a
  // silent child is not held in the step.
  if (time <= 1) {
    time += 1;
    vowels::askAgain(*this, "voiceChange", "voiceStop");
    return;
  }
  advance();
}

void anim::openNextScense() { advance(); }

void anim::openEPlay() {
  if (auto* s = intro()) s->duckPlay();
}
void anim::openLine() {
  if (auto* s = intro()) s->openDuckLine();
}
void anim::duckMove() {
  if (auto* s = intro()) s->duckMove();
}
void anim::setEShow() {
  if (auto* s = intro()) s->setEShow();
}

void anim::mofashiFlyChange() {
  auto* parent = object().parent();
  if (!parent) return;
  // Hiding the parent takes this object out of view with it, so the replacement is switched on
  // first.
  vowels::showSibling(*parent, "2mofashi", true);
  parent->setActive(false);
}

void duckClick::dragged() {
  if (!object().activeInHierarchy()) return;
  if (auto* m = main::instance.get()) m->addTap();
  if (auto* s = intro()) s->duckClick();
}

void eClick::dragged() {
  // One drag counts, however often the event repeats; isClick is not cleared here.
  if (isClick) return;
  isClick = true;
  // Holds the first two children still: at speed 0 the current state, entered again by name, does
  // not advance. A child without an animator is passed over.
  for (size_t i = 0; i < 2; ++i)
    if (auto* a = vowels::animatorOf(object().child(i))) {
      a->setSpeed(0);
      a->play(a->currentStateName(), 0);
    }
  vowels::tapSound("pinyin_dianji");
  if (auto* m = main::instance.get()) m->addTap();
  if (auto* s = intro()) s->speakE();
}

}  // namespace pinyin::pinyinIndex::danyunmu::e

namespace pinyin::pinyinIndex::danyunmu::e::e08 {

// The star and the tap are recorded before the rating opens.
void touchCallback::finish() {
  vowels::giveStar();
  if (auto* m = main::instance.get()) m->addTap();
  openRating();
}

}  // namespace pinyin::pinyinIndex::danyunmu::e::e08

namespace pinyin::pinyinIndex::danyunmu::e {

// Scripts and methods are found by the text given here, so it must match what callers use:
// openMicro, for one, passes "voiceChange" and "voiceStop" as strings. A method renamed in code
// keeps working only while its text stays the same.
void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.pinyinIndex.danyunmu.e.";
  auto m = r.add<main>(g + "main");
  vowels::mainFields(m, kClips);
  auto a = r.add<anim>(g + "anim");
  vowels::clipEvents(a, kClips, {"duckMove", "setEShow"});
  a.method("openMicro", &anim::openMicro)
      .method("voiceChange", &anim::voiceChange)
      .method("voiceStop", &anim::voiceStop)
      .method("openNextScense", &anim::openNextScense)
      .method("openEPlay", &anim::openEPlay)
      .method("openLine", &anim::openLine)
      .method("setDuckshow", &anim::setDuckshow)
      .method("duckMove", &anim::duckMove)
      .method("setEShow", &anim::setEShow)
      .method("mofashiFlyChange", &anim::mofashiFlyChange);
  r.add<scense02Main>(g + "scense02Main")
      .method("duckPlay", &scense02Main::duckPlay)
      .method("duckClick", &scense02Main::duckClick)
      .method("openDuckLine", &scense02Main::openDuckLine)
      .method("setEShow", &scense02Main::setEShow)
      .method("speakE", &scense02Main::speakE)
      .method("duckMove", &scense02Main::duckMove);
  r.add<duckClick>(g + "duckClick");
  r.add<eClick>(g + "eClick");
  vowels::registerCommon<microCallback, videoControl, nextBtn>(r, g);
  r.add<goodgame>(g + "goodgame");
  r.add<scense04Main>(g + "scense04Main").method("setDrawEnable", &scense04Main::setDrawEnable);
  r.add<e07::scense07Main>(g + "e07.scense07Main").method("setDrawEnable", &e07::scense07Main::setDrawEnable);
  // The two bihuaCallBack classes share a short name; the "e04." and "e07." parts keep their
  // registered names apart.
  r.add<e04::bihuaCallBack>(g + "e04.bihuaCallBack")
      .method("shendiao1", &e04::bihuaCallBack::shendiao1)
      .method("shendiao2", &e04::bihuaCallBack::shendiao2)
      .method("shendiao3", &e04::bihuaCallBack::shendiao3)
      .method("shendiao4", &e04::bihuaCallBack::shendiao4);
  r.add<e07::bihuaCallBack>(g + "e07.bihuaCallBack").method("shendiao1", &e07::bihuaCallBack::shendiao1);
  vowels::registerDrag<e08::touchCallback>(r, g + "e08.touchCallback");
}

}  // namespace pinyin::pinyinIndex::danyunmu::e
