/*
 * Runs the steps of lesson "u": a microphone answer with repeated asking, a set of letters to
 * find, writing and the closing drag game. Voice callbacks and letter taps end in advance, which
 * asks the lesson's main for the next step. The letters report to u03Main, which compares their
 * number with the children it collected in awake.
 */
#include "lessons/vowels/u/LessonU.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Parse.h"

namespace pinyin::pinyinIndex::danyunmu::u {

namespace {
const std::vector<std::string> kClips{"dym_i_nilaiduyidu", "dym_u_zhaoyizhao", "dym_u_shengdiao", "u_xieyixie_yanshi",
                                      "u_gohome",          "pinyin_dianji",    "dym_u_1huayihua", "dym_u_2huayihua",
                                      "dym_u_3huayihua",   "dym_u_4huayihua",  "e_huayihua",      "v_bihua_1",
                                      "v_bihua_2",         "goodgame",         "mofashi_tuo_u"};

void advance() {
  if (auto* m = main::instance.get()) m->nextScense();
}
}  // namespace

// Both callback names must match the methods bound in registerTypes, since they are passed as
// text.
void anim::openMicro() { vowels::openMicro(object(), "microChange", "microStop"); }

void anim::microChange(std::string) {
  if (!object().activeInHierarchy()) return;
  vowels::giveStar();
  advance();
}

// Silence does not move on at once. Counting from 0, the first and second stops raise microTime to
// 1 and 2 and ask again; the third finds 2 and advances without a star.
void anim::microStop() {
  if (!object().activeInHierarchy()) return;
  if (microTime <= 1) {
    microTime += 1;
    vowels::askAgain(*this, "microChange", "microStop");
    return;
  }
  advance();
}

void anim::openNextScense() { advance(); }
void anim::scense01AnimaStop() { vowels::scense01AnimaStop(object()); }
void anim::openGooodGame() { vowels::openGooodGame(object()); }
void anim::gohomeExchange() { vowels::gohomeExchange(object()); }

// The list is rebuilt from the scene, so its size is the number of letters to find. If
// "dym_u_BG/uList" is not there, the list stays empty.
void u03Main::awake() {
  instance = this;
  uList.clear();
  if (auto* list = object().find("dym_u_BG/uList"))
    for (auto& c : list->children()) uList.emplace_back(c.get());
}

// The step moves on at the exact count, which works because zmClick reports each letter once.
void u03Main::addTapTime() {
  tapTime += 1;
  if (tapTime == static_cast<int>(uList.size())) advance();
}

// clicked_ is set before the rest, so pressing the same letter again adds no tap, star or count.
void zmClick::onBtnClick() {
  if (clicked_) return;
  clicked_ = true;
  vowels::say("pinyin_dianji");
  if (auto* m = main::instance.get()) m->addTap();
  vowels::giveStar();
  if (auto* s = u03Main::instance.get()) s->addTapTime();
}

// A report that does not parse as a 32-bit integer yields no level at all rather than 0; "12"
// yields 12.
std::optional<float> microCallback::level(const std::string& report) const {
  auto v = engine::parseInt32(report);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

}  // namespace pinyin::pinyinIndex::danyunmu::u

namespace pinyin::pinyinIndex::danyunmu::u::u09 {

// The star comes before the rating opens; no tap is added here.
void touchCallback::finish() {
  vowels::giveStar();
  openRating();
}

}  // namespace pinyin::pinyinIndex::danyunmu::u::u09

namespace pinyin::pinyinIndex::danyunmu::u {

void registerTypes(engine::TypeRegistry& r) {
  const std::string g = "pinyin.pinyinIndex.danyunmu.u.";
  auto m = r.add<main>(g + "main");
  vowels::mainFields(m, kClips);
  auto a = r.add<anim>(g + "anim");
  // No exceptions are listed, because no clip in kClips shares its name with a method of anim.
  vowels::clipEvents(a, kClips);
  a.method("openMicro", &anim::openMicro)
      .method("microChange", &anim::microChange)
      .method("microStop", &anim::microStop)
      .method("openNextScense", &anim::openNextScense)
      .method("scense01AnimaStop", &anim::scense01AnimaStop)
      .method("openGooodGame", &anim::openGooodGame)
      .method("gohomeExchange", &anim::gohomeExchange);
  r.add<u03Main>(g + "u03Main").method("addTapTime", &u03Main::addTapTime);
  r.add<zmClick>(g + "zmClick").method("onBtnClick", &zmClick::onBtnClick);
  vowels::registerCommon<microCallback, videoControl, nextBtn>(r, g);
  r.add<goodgame>(g + "goodgame");
  r.add<u05::scense05Main>(g + "u05.scense05Main").method("setDrawEnable", &u05::scense05Main::setDrawEnable);
  r.add<u08::scense08Main>(g + "u08.scense08Main").method("setDrawEnable", &u08::scense08Main::setDrawEnable);
  r.add<u05::bihuaCallBack>(g + "u05.bihuaCallBack")
      .method("shendiao1", &u05::bihuaCallBack::shendiao1)
      .method("shendiao2", &u05::bihuaCallBack::shendiao2)
      .method("shendiao3", &u05::bihuaCallBack::shendiao3)
      .method("shendiao4", &u05::bihuaCallBack::shendiao4);
  r.add<u08::bihuaCallBack>(g + "u08.bihuaCallBack")
      .method("shendiao1", &u08::bihuaCallBack::shendiao1)
      .method("shendiao2", &u08::bihuaCallBack::shendiao2);
  vowels::registerDrag<u09::touchCallback>(r, g + "u09.touchCallback");
}

}  // namespace pinyin::pinyinIndex::danyunmu::u
