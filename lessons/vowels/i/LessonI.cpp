/*
 * Runs the steps of lesson "i", from spoken prompts and microphone answers to the clothes games
 * and the letters to tap. Animation events and presses come in through the methods bound in
 * registerTypes, and a finished step moves on through advance, which asks the lesson's main for
 * the next one. Steps find each other through static instance references, so the code checks these
 * for null before use. The i04 games work differently: they count on GoodGame and resume a
 * timeline instead of calling advance.
 */
#include "lessons/vowels/i/LessonI.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"

namespace pinyin::pinyinIndex::danyunmu::i {

namespace {
// registerTypes hands this list to both the controller's fields and the animation events, so a
// name added here reaches both.
const std::vector<std::string> kClips{"dym_o_huayihua",
                                      "mofashi_tuo_i",
                                      "dym_i_yifu_xuanze",
                                      "dym_i_wuya_xuanze",
                                      "dym_i_shouyifu_wancheng",
                                      "dym_i_nilaizaochu_i",
                                      "dym_i_duyidu",
                                      "dym_i_nilaiduyidu",
                                      "dym_i_shengdiao",
                                      "dym_i_mofashi_gohome",
                                      "i_bihua",
                                      "i_mofashi_gohome",
                                      "pinyin_dianji",
                                      "i_shengdiao1",
                                      "i_shengdiao2",
                                      "i_shengdiao3",
                                      "i_shengdiao4",
                                      "dym_i_shengdiao_huayihua",
                                      "i_bihua_1",
                                      "i_bihua_2",
                                      "goodgame"};

void advance() {
  if (auto* m = main::instance.get()) m->nextScense();
}
// Without a controller there is no clip to measure, so lengthOf gets a null pointer.
double clipLength(const std::string& name) {
  auto* m = main::instance.get();
  return vowels::lengthOf(m ? m->clip(name) : nullptr);
}
}  // namespace

// The microphone opens only after the clip's length has passed, so that the prompt is over before
// the child answers. The step may have been left by then, hence the check inside the delayed call.
void anim::dym_i_nilaiduyidu() {
  vowels::say("dym_i_nilaiduyidu");
  invokeLater(clipLength("dym_i_nilaiduyidu"), [this] {
    if (object().activeInHierarchy()) openMicro();
  });
}

// The callbacks are passed by name, so the two strings must match the method names bound in
// registerTypes.
void anim::openMicro() { vowels::openMicro(object(), "voiceChange", "voiceStop"); }

// A heard voice earns a star and moves on; voiceStop moves on without one. Both ignore a report
// that comes while this object is hidden, which would otherwise skip a step.
void anim::voiceChange(std::string) {
  if (!object().activeInHierarchy()) return;
  vowels::giveStar();
  openNextScense();
}

void anim::voiceStop() {
  if (object().activeInHierarchy()) openNextScense();
}

void anim::openNextScense() {
  advance();
  vowels::say("dym_o_huayihua");
}

// The right choice. clothIsSelect lets it count once, so a repeated event gives no second star,
// and speed 1 releases the animation that i02Main::start froze.
void anim::dym_i_yifu_xuanze() {
  auto* step = i02Main::instance.get();
  if (!step || step->clothIsSelect) return;
  vowels::say("dym_i_yifu_xuanze");
  step->clothIsSelect = true;
  vowels::giveStar();
  vowels::setAnimSpeed(&step->object(), 1);
  vowels::showSibling(object(), "dym_i_yifu_xuanze", true);
  vowels::showSibling(object(), "dym_i_wuya_xuanze", false);
  vowels::showSibling(object(), "dym_duoduo_xuanze_up", false);
  afterChoice("dym_i_yifu_xuanze");
}

// The other choice gives no star and leaves clothIsSelect alone, so the right garment can still be
// chosen afterwards.
void anim::dym_i_wuya_xuanze() {
  vowels::say("dym_i_wuya_xuanze");
  vowels::showSibling(object(), "dym_i_wuya_xuanze", true);
  vowels::showSibling(object(), "dym_i_yifu_xuanze", false);
  vowels::showSibling(object(), "dym_duoduo_xuanze_up", false);
  afterChoice("dym_i_wuya_xuanze");
}

// Brings the choosing pose back when the clip is over. The clip name only sets the wait; the
// sibling to hide comes from this object's own name, so an object "dym_i_yifu" hides
// "dym_i_yifu_xuanze".
void anim::afterChoice(const std::string& clipName) {
  invokeLater(clipLength(clipName), [this] {
    vowels::showSibling(object(), "dym_duoduo_xuanze_up", true);
    vowels::showSibling(object(), object().name() + "_xuanze", false);
  });
}

void anim::scense01AnimaStop() { vowels::scense01AnimaStop(object()); }
void anim::openGooodGame() { vowels::openGooodGame(object()); }

void i02Main::start() { vowels::setAnimSpeed(&object(), 0); }

// Presses on the letters are ignored until isClick is set here, after the letters have been shown.
void I03Main::animStop() {
  vowels::setAnimSpeed(&object(), 0);
  for (auto& o : IList)
    if (auto* p = o.get()) p->setActive(true);
  isClick = true;
}

void I03Main::check() {
  // With tapTime at 3 the test still fails; the fourth letter makes it 4 and moves on. iClick
  // calls this on later presses too, so advanced_ keeps the lesson from skipping a step.
  if (tapTime > 3 && !advanced_) {
    advanced_ = true;
    advance();
  }
}

void iClick::pressed() {
  auto* step = I03Main::instance.get();
  if (!step || !step->isClick) return;
  // tapped_ makes each letter count once towards tapTime, however often it is pressed.
  if (!tapped_) {
    tapped_ = true;
    object().setActive(false);
    vowels::giveStar();
    // A failure with the child's animation is only logged, so the tap below still counts and the
    // step can be completed.
    try {
      auto* a = vowels::animatorOf(object().child(0));
      if (!a) throw std::runtime_error("no animation on child 0");
      a->play(a->currentStateName(), 0);
      a->setSpeed(0);
    } catch (const std::exception& e) {
      engine::Log::info(std::string("error==") + e.what());
    }
    if (auto* m = main::instance.get()) m->addTap();
    step->tapTime += 1;
  }
  step->check();
}

}  // namespace pinyin::pinyinIndex::danyunmu::i

namespace pinyin::pinyinIndex::danyunmu::i::i02 {

// The index picks a pair of objects by name: 2 hides "dym_e_bg_yifu2" and shows "dym_i_yifu2_z".
void touchCallback::touchComp(int index) {
  const std::string n = std::to_string(index);
  if (auto* bg = object().findDeep("dym_e_bg_yifu" + n)) bg->setActive(false);
  vowels::tapSound("pinyin_dianji");
  if (auto* on = object().findDeep("dym_i_yifu" + n + "_z")) on->setActive(true);
  // This counts calls, not different garments, so each garment should be reported once. Equality
  // advances at one exact count; with an empty clothList the first call gives 1 against 0 and the
  // step does not move on.
  hideNum += 1;
  if (hideNum == static_cast<int>(clothList.size())) advance();
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
}

}  // namespace pinyin::pinyinIndex::danyunmu::i::i02

namespace pinyin::pinyinIndex::danyunmu::i::i08 {

void touchCallback::finish() {
  vowels::giveStar();
  if (auto* m = main::instance.get()) m->addTap();
  openRating();
}

}  // namespace pinyin::pinyinIndex::danyunmu::i::i08

namespace pinyin::danyunmu::i04 {

namespace {
// Stop_key is cleared even when no timeline is set.
void playOn(const engine::Ref<engine::Timeline>& t) {
  if (auto* p = t.get()) p->play();
  if (Timeline_::Stop_key) Timeline_::Stop_key = false;
}
void starAndCount() {
  vowels::giveStar();
  if (auto* g = GoodGame::instance.get()) g->Add_hudong();
}
// Looks at each child's own active flag, so a hidden parent does not matter. An object without
// children counts as all shown.
bool allShown(const engine::SceneObject& o) {
  for (auto& c : o.children())
    if (!c->activeSelf()) return false;
  return true;
}
}  // namespace

// Opens the garment for dragging and records the place it returns to, so it must run while the
// garment is at its resting place.
void yifu::startTuoDong() {
  TuoDong = true;
  Ps = transform().position();
}

// Without a main camera the raw pointer position stands in for the world position.
engine::Vec3 yifu::pointerWorld() const {
  engine::Vec2 p = world().input().pointerPosition();
  if (auto* cam = engine::Camera::main(world())) return cam->screenToWorldPoint({p.x, p.y, 0});
  return {p.x, p.y, 0};
}

// Distance keeps the grabbed point under the pointer: a garment at x 5 gripped at x 4 stores 1,
// and a pointer at 6 puts it at 7. index is the parent's place among its siblings and later
// selects the matching child of the basket.
void yifu::onMouseDown() {
  if (!TuoDong) return;
  Distance = transform().position() - pointerWorld();
  if (auto* parent = object().parent()) index = parent->siblingIndex();
}

void yifu::onMouseDrag() {
  if (!TuoDong) return;
  engine::Vec3 p = pointerWorld() + Distance;
  // The garment keeps its own z, so dragging does not change its depth.
  transform().setPosition({p.x, p.y, transform().position().z});
}

// Letting go means going back to Ps; reaching the basket is decided by contact in met, not by the
// release.
void yifu::onMouseUp() {
  if (!TuoDong) return;
  transform().setPosition(Ps);
}

// The basket is found by position in the hierarchy: the second child of the object three levels
// above the garment. Rearranging that tree breaks the match. Both trigger and collision contacts
// arrive here, and done_ lets only the first one with the basket count.
void yifu::met(engine::Collider2D& other) {
  if (done_) return;
  engine::SceneObject* p = object().parent();
  engine::SceneObject* great = p && p->parent() ? p->parent()->parent() : nullptr;
  engine::SceneObject* basket = great ? great->child(1) : nullptr;
  if (!basket || &other.object() != basket) return;
  done_ = true;
  starAndCount();
  if (auto* c = basket->child(static_cast<size_t>(index))) c->setActive(true);
  world().destroy(&object());
}

// The basket starts empty; met shows one child for each garment that arrives.
void lanzi::start() {
  for (auto& c : object().children()) c->setActive(false);
}

// The contact only prompts a look at the basket; which object touched it is not examined.
void lanzi::onTriggerEnter2D(engine::Collider2D&) {
  // The garment shows its place in the basket in its own contact handler, which may come after
  // this one in the same step: look again a frame later.
  auto check = [this] {
    if (allShown(object())) playOn(PlayableDirector);
  };
  if (allShown(object())) {
    playOn(PlayableDirector);
    return;
  }
  invokeLater(0, check);
}

void i::start() {
  if (auto* c = object().child(0)) c->setActive(false);
}

// Only the first press reveals the letter and earns a star. The search then covers child 0 of
// every sibling, this letter included; a sibling without children does not hold the timeline back.
void i::pressed() {
  auto* c = object().child(0);
  if (!c) return;
  if (!c->activeSelf()) {
    c->setActive(true);
    starAndCount();
  }
  auto* parent = object().parent();
  if (!parent) return;
  for (auto& s : parent->children()) {
    auto* first = s->child(0);
    if (first && !first->activeSelf()) return;
  }
  playOn(PlayableDirector);
}

}  // namespace pinyin::danyunmu::i04

namespace pinyin::pinyinIndex::danyunmu::i {

void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.pinyinIndex.danyunmu.i.";
  auto m = r.add<main>(g + "main");
  vowels::mainFields(m, kClips);
  auto a = r.add<anim>(g + "anim");
  // The names in the last argument are the clips whose events have a method of their own in anim,
  // bound just below.
  vowels::clipEvents(a, kClips, {"dym_i_nilaiduyidu", "dym_i_yifu_xuanze", "dym_i_wuya_xuanze"});
  a.method("dym_i_nilaiduyidu", &anim::dym_i_nilaiduyidu)
      .method("openMicro", &anim::openMicro)
      .method("voiceChange", &anim::voiceChange)
      .method("voiceStop", &anim::voiceStop)
      .method("openNextScense", &anim::openNextScense)
      .method("dym_i_yifu_xuanze", &anim::dym_i_yifu_xuanze)
      .method("dym_i_wuya_xuanze", &anim::dym_i_wuya_xuanze)
      .method("scense01AnimaStop", &anim::scense01AnimaStop)
      .method("openGooodGame", &anim::openGooodGame);
  r.add<i02Main>(g + "i02Main").field("clothIsSelect", &i02Main::clothIsSelect);
  r.add<i02::touchCallback>(g + "i02.touchCallback")
      .field("clothList", &i02::touchCallback::clothList)
      .method("touchComp", &i02::touchCallback::touchComp);
  r.add<I03Main>(g + "I03Main").field("IList", &I03Main::IList).method("animStop", &I03Main::animStop);
  r.add<iClick>(g + "iClick").method("pressed", &iClick::pressed);
  vowels::registerCommon<microCallback, videoControl, nextBtn>(r, g);
  r.add<goodgame>(g + "goodgame");
  r.add<scense05Main>(g + "scense05Main").method("setDrawEnable", &scense05Main::setDrawEnable);
  r.add<i08main>(g + "i08main").method("setDrawEnable", &i08main::setDrawEnable);
  r.add<i05::bihuaCallBack>(g + "i05.bihuaCallBack")
      .method("shendiao1", &i05::bihuaCallBack::shendiao1)
      .method("shendiao2", &i05::bihuaCallBack::shendiao2)
      .method("shendiao3", &i05::bihuaCallBack::shendiao3)
      .method("shendiao4", &i05::bihuaCallBack::shendiao4);
  r.add<i08::bihuaCallBack>(g + "i08.bihuaCallBack")
      .method("shendiao1", &i08::bihuaCallBack::shendiao1)
      .method("shendiao2", &i08::bihuaCallBack::shendiao2);
  vowels::registerDrag<i08::touchCallback>(r, g + "i08.touchCallback");
  // The i04 classes live outside pinyinIndex and are registered under their own prefix.
  const std::string h = "pinyin.danyunmu.i04.";
  namespace i04 = ::pinyin::danyunmu::i04;
  r.add<i04::yifu>(h + "yifu").method("startTuoDong", &i04::yifu::startTuoDong);
  r.add<i04::lanzi>(h + "lanzi").field("PlayableDirector", &i04::lanzi::PlayableDirector);
  r.add<i04::i>(h + "i").field("PlayableDirector", &i04::i::PlayableDirector).method("pressed", &i04::i::pressed);
}

}  // namespace pinyin::pinyinIndex::danyunmu::i
