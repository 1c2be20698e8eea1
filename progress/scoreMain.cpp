/*
 * Runs the score bar and the stars that fly into it. createXing places a copy of the star template
 * at the screen centre, wjx::update moves it towards the small star on the bar, and on arrival it
 * plays the sound and animation, adds a point and destroys itself. The stars reach the bar through
 * scoreMain::instance, so without a started bar they have no target and stay where they are.
 */
#include "progress/scoreMain.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SortingOrder.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

namespace {
// Overlay canvases measure in screen pixels from the lower-left corner.
engine::Vec3 toScreen(engine::Vec3 world) {
  // Positions are measured from the centre of the root rectangle: with 1920 by 1080, the point (0,
  // 0) becomes (960, 540). fromScreen is the exact reverse.
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  return {world.x + half.x, world.y + half.y, world.z};
}
engine::Vec3 fromScreen(engine::Vec3 screen) {
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  return {screen.x - half.x, screen.y - half.y, screen.z};
}
}  // namespace

void scoreMain::start() {
  if (auto* canvas = object().getComponent<engine::Canvas>()) {
    canvas->renderMode = engine::Canvas::Overlay;
    canvas->sortingOrder = engine::SortingOrder::FrameOverlay;
  }
  panelObj = object().find("Panel");
  xingSmall = object().find("Panel/defen/py_wujiaoxing");
  xingLarge = object().find("Panel/wujiaoxing");
  L = object().find("Panel/defen/horiLayout/l");
  R = object().find("Panel/defen/horiLayout/r");
  instance = this;
  // Comes after the lookups, because redraw draws through L and R.
  redraw();
}

engine::SceneObject* scoreMain::createXing() {
  if (!wjx || !panelObj) {
    engine::Log::error("score bar has no star template");
    return nullptr;
  }
  engine::SceneObject* star = world().instantiate(*wjx, panelObj.get());
  if (!star) return nullptr;
  star->transform().makeRect();
  engine::Vec2 size = engine::Transform::rootRectSize();
  // Rounded down to a whole pixel in screen space: a width of 1921 gives x = 960 rather than
  // 960.5.
  star->transform().setPosition(fromScreen({std::floor(size.x / 2), std::floor(size.y / 2), 0}));
  // References to stars that are gone are dropped here, so the list does not grow with every star
  // created.
  std::erase_if(stars_, [](const engine::Ref<engine::SceneObject>& s) { return !s; });
  stars_.emplace_back(star);
  return star;
}

int scoreMain::starsInFlight() const {
  int n = 0;
  // A star already marked for destruction has finished its flight, so it is not counted even if
  // its reference is still valid.
  for (auto& s : stars_)
    if (s && !s->markedForDestroy()) ++n;
  return n;
}

void scoreMain::addScore() {
  scoreNum += 1;
  redraw();
}

void scoreMain::showDigit(engine::SceneObject* place, int digit) {
  if (!place) return;
  auto sprite = world().resources().load<engine::Sprite>("framwork/defen/number/defen" + std::to_string(digit));
  if (auto* img = place->getComponent<engine::Image>()) img->sprite = sprite;
  place->setActive(true);
}

void scoreMain::redraw() {
  // Both places are hidden first, so a single digit leaves the right one off: 7 shows 7 on the
  // left, 12 shows 1 and 2.
  if (auto* l = L.get()) l->setActive(false);
  if (auto* r = R.get()) r->setActive(false);
  if (scoreNum >= 10) {
    std::string digits = std::to_string(scoreNum);
    showDigit(L.get(), digits[0] - '0');
    showDigit(R.get(), digits[1] - '0');
  } else {
    showDigit(L.get(), scoreNum);
  }
}

void scoreMain::openScore(bool show) {
  if (auto* p = panelObj.get()) p->setActive(show);
}

void scoreMain::playAudio(std::shared_ptr<engine::AudioClip> clip) {
  auto* player = object().getComponent<engine::AudioSource>();
  if (!player) {
    player = object().addComponent<engine::AudioSource>();
    player->playOnAwake = false;
  }
  player->setClip(std::move(clip));
  player->play();
}

void scoreMain::smallXingAnimPlay() {
  // Plays whichever state the animator is in again, so no state name is fixed here.
  if (auto* s = xingSmall.get())
    if (auto* a = s->getComponent<engine::Animator>()) a->play(a->currentStateName(), 0);
}

void wjx::start() {
  currentGameObj = &object();
  moveTime = 0;
  auto* bar = scoreMain::instance.get();
  auto* target = bar ? bar->xingSmall.get() : nullptr;
  engine::Vec3 from = transform().position();
  // The starting side is remembered because update needs the flight direction to tell when the
  // target has been reached or passed.
  startX_ = toScreen(from).x;
  float distance = target ? (target->transform().position() - from).length() : 0;
  // Speed per second that covers the whole way in speedTime: 600 units in 0.5 seconds gives 1200.
  // A speedTime of zero or less would break the division, so the flight then takes one second.
  speed2 = speedTime > 0 ? distance / speedTime : distance;
}

void wjx::update() {
  if (!move) return;
  auto* bar = scoreMain::instance.get();
  auto* target = bar ? bar->xingSmall.get() : nullptr;
  if (!target) return;
  engine::Vec3 pos = toScreen(transform().position());
  engine::Vec3 goal = toScreen(target->transform().position());
  // speed drives the shrinking below, not the flight, which uses speed2; it doubles on each frame
  // where this holds.
  if (pos.x - speed <= 0.5f * goal.x) speed *= 2;
  // Reached or passed the target along the way it flies.
  bool reached = startX_ >= goal.x ? pos.x <= goal.x : pos.x >= goal.x;
  if (reached) {
    // Cleared before scoring so that a further update before the object is gone cannot add the
    // point twice.
    move = false;
    bar->playAudio(world().resources().load<engine::AudioClip>("framwork/Sound_effect/pinyin_defen"));
    bar->smallXingAnimPlay();
    bar->addScore();
    world().destroy(&object());
    return;
  }
  engine::Vec3 s = transform().localScale();
  // Shrinks only while the x scale is at least 1: with speed at 0.4, a scale of 1.1 drops to 0.9
  // and then stays. The lower bound of 0 keeps a large speed from turning the scale negative.
  if (s.x >= 1) {
    float shrink = 0.5f * speed;
    transform().setLocalScale({std::max(0.0f, s.x - shrink), std::max(0.0f, s.y - shrink), s.z});
  }
  float dt = world().time().deltaTime();
  engine::Vec3 delta{goal.x - pos.x, goal.y - pos.y, 0};
  float dist = delta.length();
  float stepLen = speed2 * dt;
  // When the rest of the way fits into this step the star lands exactly on the goal, which
  // prevents overshooting and a division by a zero distance.
  engine::Vec3 next = dist <= stepLen || dist == 0
                          ? engine::Vec3{goal.x, goal.y, 0}
                          : engine::Vec3{pos.x + delta.x / dist * stepLen, pos.y + delta.y / dist * stepLen, 0};
  transform().setPosition(fromScreen(next));
  // Holds distance flown, not time, and doubles as the rotation angle: at speed2 1200 and a frame
  // of 0.02 seconds the star turns by 24 degrees.
  moveTime += stepLen;
  transform().setLocalEulerAngles({0, 0, moveTime});
}

// Removes the parent when there is one, taking this object and its siblings with it.
void mofashiCtrl::destroyMFS() {
  if (auto* p = object().parent())
    world().destroy(p);
  else
    world().destroy(&object());
}

}  // namespace pinyin
