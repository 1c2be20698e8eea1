/*
 * Lets a finger write a letter stroke by stroke by scrubbing animations that are held at speed 0.
 * start() collects strokes, guide points and tips, and names each point after its share of the
 * stroke. drawOnclick on the points reads that share back, checks the order and calls playAnima();
 * the final point runs the stroke's completion handler through bihuaCompCall(). nextBiHua() then
 * sets up the following stroke. currentBiHua counts from 1, while the lists count from 0.
 */
#include "lessonkit/drawController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

namespace {
engine::Animator* animatorOf(engine::SceneObject* o) { return o ? o->getComponent<engine::Animator>() : nullptr; }
constexpr double kStart = 0.00001;
}  // namespace

void drawController::getAnimaList() {
  animaList.clear();
  if (auto* b = bihuaObj.get())
    for (auto& c : b->children()) animaList.emplace_back(c.get());
  bihuaSum = static_cast<int>(animaList.size());
}

void drawController::getTipList() {
  tipList.clear();
  if (auto* t = tipObj.get())
    for (auto& c : t->children()) tipList.emplace_back(c.get());
}

void drawController::getPositionList() {
  posiObjList.clear();
  posiLis.clear();
  auto* p = posiObj.get();
  if (!p) return;
  int stroke = 1;
  for (auto& group : p->children()) {
    posiObjList.emplace_back(group.get());
    std::vector<float> values;
    size_t n = group->childCount();
    for (size_t i = 0; i < n; ++i) {
      // Six points get 0, 0.2, 0.4, 0.6, 0.8 and 1. With fewer than six, each gets 1, so touching
      // one completes the stroke. drawOnclick::onMouseOver() parses these names, so they must stay
      // numeric.
      double v = n >= 6 ? static_cast<double>(i) / static_cast<double>(n - 1) : 1.0;
      values.push_back(static_cast<float>(v));
      group->child(i)->setName(n >= 6 ? engine::formatFloat(v) : "1");
    }
    posiLis.push_back(std::move(values));
    group->setName(std::to_string(stroke++));
  }
}

void drawController::setBiHuaSpeed() {
  for (auto& a : animaList)
    if (auto* anim = animatorOf(a.get())) anim->setSpeed(0);
}

void drawController::restartStroke(int index) {
  if (index < 0 || index >= static_cast<int>(animaList.size())) return;
  if (auto* anim = animatorOf(animaList[index].get())) anim->play(anim->currentStateName(), kStart);
  revealStroke(index);
}

void drawController::revealStroke(int index) {
  if (index < 0 || index >= static_cast<int>(animaList.size())) return;
  auto* stroke = animaList[index].get();
  auto* anim = animatorOf(stroke);
  auto* line = stroke ? stroke->getComponent<engine::LineRenderer>() : nullptr;
  if (!anim || !line) return;
  auto& states = anim->controller.states;
  for (auto& st : states)
    if (st.name == anim->currentStateName() && st.clip) return;
  const double t = anim->normalizedTime();
  // The tolerance is needed because 0.9999f widens to about 0.99989998, just under the double
  // 0.9999; without it a completed stroke would stay a sliver short.
  line->setReveal(t >= 0.9999 - 1e-6 ? 1.0f : t <= kStart ? 0.0f : static_cast<float>(t));
}

engine::Vec2 drawController::firstPointOf(int stroke) const {
  int i = stroke - 1;
  if (i < 0 || i >= static_cast<int>(posiObjList.size())) return {};
  auto* group = posiObjList[i].get();
  auto* first = group ? group->child(0) : nullptr;
  return first ? first->transform().position().xy() : engine::Vec2{};
}

void drawController::start() {
  bihuaObj = object().find("bihua_list");
  posiObj = object().find("position");
  tipObj = object().find("tipList");
  if (tipObj) {
    tipIsEmpty = true;
    getTipList();
    for (size_t i = 0; i < tipList.size(); ++i)
      if (auto* t = tipList[i].get()) t->setActive(i == 0);
  } else {
    tipIsEmpty = false;
  }
  // The strokes must be collected before they are rewound, and the points before firstPointOf()
  // can find one. instance is set last, so the point handlers reach this controller only once it
  // is ready.
  getAnimaList();
  for (int i = 0; i < bihuaSum; ++i) restartStroke(i);
  getPositionList();
  currentObjPosition = firstPointOf(1);
  setBiHuaSpeed();
  instance = this;
}

void drawController::refuse() {
  // onMouseOver() calls this repeatedly, so the flag holds until update() sees the pointer
  // released. Hovering without a press gets no answer.
  if (refused_ || !world().input().pointerHeld()) return;
  refused_ = true;
  engine::Log::info("draw click: 禁止涂画，听完再写哦");
  auto clip = world().resources().load<engine::AudioClip>(kWaitClip);
  if (!clip) return;
  auto* a = object().getComponent<engine::AudioSource>();
  if (!a) {
    a = object().addComponent<engine::AudioSource>();
    a->playOnAwake = false;
  }
  a->playOneShot(clip);
}

void drawController::update() {
  if (refused_ && !world().input().pointerHeld()) refused_ = false;
  // The tip follows the last accepted point, and only while the finger is pressed and over a
  // point.
  if (!tipIsEmpty || !enterStatus || !overStatus) return;
  int i = currentBiHua - 1;
  if (i < 0 || i >= static_cast<int>(tipList.size())) return;
  auto* tip = tipList[i].get();
  if (!tip) return;
  if (!tip->transform().isRect()) {
    engine::Log::warning("not find recttranform");
    tip->transform().makeRect();
  }
  tip->transform().setPosition({currentObjPosition.x, currentObjPosition.y, 1});
}

void drawController::hideTips() {
  for (size_t i = 0; i < tipList.size(); ++i)
    if (auto* t = tipList[i].get()) t->setActive(false);
  // Despite the name, the current stroke's tip is shown again, so one tip is left on.
  if (!tipIsEmpty) return;
  int i = currentBiHua - 1;
  if (i >= 0 && i < static_cast<int>(tipList.size()))
    if (auto* t = tipList[i].get()) t->setActive(true);
}

void drawController::hidePrevBihua() {
  if (currentBiHua >= bihuaSum) return;  // on the last stroke there is no next one to show
  for (auto& a : animaList)
    if (auto* o = a.get()) o->setActive(false);
  // As a list index, currentBiHua names the following stroke: at 1 this shows the second. Called
  // after nextBiHua() it would show one stroke too far.
  if (auto* o = animaList[currentBiHua].get()) o->setActive(true);
}

void drawController::nextBiHua() {
  if (currentBiHua >= bihuaSum) return;
  for (auto& g : posiObjList)
    if (auto* o = g.get()) o->setActive(false);
  currentIndex = 0;
  // Only a press on a point sets this again, so a finger still down from the last stroke writes
  // nothing on the new one.
  enterStatus = false;
  overStatus = false;
  bihuaComp = false;
  currentBiHua += 1;
  if (tipIsEmpty) hideTips();
  currentObjPosition = firstPointOf(currentBiHua);
  // Relies on there being a group of guide points for each stroke.
  if (auto* g = posiObjList[currentBiHua - 1].get()) g->setActive(true);
  restartStroke(currentBiHua - 1);
}

void drawController::playAnima(float value) {
  if (!enAbeldDraw) {
    engine::Log::info("draw control: 禁止涂画");
    return;
  }
  int i = currentBiHua - 1;
  if (i < 0 || i >= static_cast<int>(animaList.size())) return;
  auto* anim = animatorOf(animaList[i].get());
  if (!anim) return;
  double t = anim->normalizedTime();
  if (t > value && t != 1) return;  // never backwards
  // A stroke standing at exactly 1 is rewound instead of advanced; completion therefore plays to
  // 0.9999, which does not trigger this.
  anim->play(anim->currentStateName(), t == 1 ? kStart : value);
  revealStroke(i);
}

void drawController::bihuaCompCall() {
  int i = currentBiHua - 1;
  auto* stroke = i >= 0 && i < static_cast<int>(animaList.size()) ? animaList[i].get() : nullptr;
  auto* button = stroke ? stroke->getComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::Log::error("笔画没有回调事件");
    return;
  }
  try {
    // The handler is the click event of a button on the stroke's own object. A standard exception
    // from it is logged and goes no further.
    button->onClick.invoke(world());
  } catch (const std::exception& e) {
    engine::Log::error(std::string("error ====") + e.what());
  }
}

void drawOnclick::onMouseDown() {
  if (auto* c = drawController::instance.get()) c->enterStatus = true;
}

void drawOnclick::onMouseUp() {
  if (auto* c = drawController::instance.get()) c->enterStatus = false;
}

void drawOnclick::onMouseExit() {
  if (auto* c = drawController::instance.get()) c->overStatus = false;
}

void drawOnclick::onMouseOver() {
  auto* c = drawController::instance.get();
  if (!c) return;
  if (!c->enAbeldDraw) {
    c->refuse();
    return;
  }
  if (c->bihuaComp || c->currentBiHua > c->bihuaSum) return;
  c->overStatus = true;
  engine::SceneObject* group = object().parent();
  if (!group) return;
  int p = 0;
  for (size_t i = 0; i < group->childCount(); ++i)
    if (group->child(i)->name() == object().name()) {
      p = static_cast<int>(i);
      break;
    }
  auto parsed = engine::parseDouble(object().name());
  float v = parsed ? static_cast<float>(*parsed) : 0;
  // Keeps the finger from jumping ahead. At first only points 0 and 1 count; accepting point 1
  // sets currentIndex to 3, so points up to 4 count next, which leaves room for a fast finger to
  // miss a few.
  if (p > c->currentIndex + 1) return;
  if (!c->enterStatus || !c->overStatus) return;
  int i = c->currentBiHua - 1;
  size_t points = i >= 0 && i < static_cast<int>(c->posiLis.size()) ? c->posiLis[i].size() : 0;
  if (points < 5 || v >= 0.9999f) {
    // Set before the handler runs: if the handler calls nextBiHua(), that clears the flag for the
    // new stroke, and setting it afterwards would block that stroke.
    c->bihuaComp = true;
    c->playAnima(0.9999f);
    c->bihuaCompCall();
    return;
  }
  c->playAnima(v);
  c->currentIndex = p + 2;
  c->currentObjPosition = transform().position().xy();
}

}  // namespace pinyin
