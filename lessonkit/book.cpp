/*
 * Turns a picture book one spread at a time by folding a leaf about the spine. The two PageTurning
 * methods refuse a turn past either end, otherwise start turn(), which sets the drawing order and
 * then calls pose() with the elapsed share of the turn. settle() ends it: currentPages moves by
 * two, the pictures are dealt out again around it, and the images go back to the places start()
 * recorded. isTurning spans all of this and keeps a second turn out.
 */
#include "lessonkit/book.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin {

namespace {
void show(engine::Image* img, std::shared_ptr<engine::Sprite> s) {
  if (img) img->sprite = std::move(s);
}
void setShown(engine::Image* img, bool shown) {
  if (img && img->object().activeSelf() != shown) img->object().setActive(shown);
}
// Folded about the spine (the vertical axis through its pivot) by degrees: seen from the front,
// its width shrinks by the cosine.
void fold(engine::Image* img, float degrees) {
  if (img) img->transform().setLocalRotation(engine::Quat::euler(0, degrees, 0));
}
void toFront(engine::Image* img, int index) {
  if (img) img->object().setSiblingIndex(index);
}
// Moves img next to anchor in drawing order: just over it (after) or just under it.
void placeBy(engine::Image* img, engine::Image* anchor, bool after) {
  if (!img || !anchor || img == anchor) return;
  int at = anchor->object().siblingIndex(), from = img->object().siblingIndex();
  // Taking img out from under anchor moves anchor down by one, which the last term makes up for:
  // img at 1 going over anchor at 4 gets 4 + 1 - 1 = 4, with anchor then at 3.
  img->object().setSiblingIndex(at + (after ? 1 : 0) - (from < at ? 1 : 0));
}
}  // namespace

std::vector<engine::Ref<engine::Image>*> book::images() {
  return {&leftBottomPage_Appear,  &leftTopCover_DisAppear, &leftTopPage_DisAppear,  &leftNextCover,
          &leftNextPage,           &leftPageShadow,         &rightBottomPage_Appear, &rightTopCover_DisAppear,
          &rightTopPage_DisAppear, &rightNextCover,         &rightNextPage,          &rightPageShadow};
}

void book::start() {
  maxPages = static_cast<int>(sprites.size());
  resting_.clear();
  for (auto* slot : images()) {
    auto* img = slot->get();
    // An unset image still gets an entry, because ResetPagesAttribute() matches resting_ to
    // images() by index.
    resting_.push_back(img ? Resting{img->transform().anchoredPosition(), img->transform().localRotation()}
                           : Resting{});
  }
  started_ = true;
  ResetBookImage();
  ResetPagesAttribute();
}

void book::onEnable() {
  if (!started_ || currentPages == 0) return;
  currentPages = 0;
  ResetBookImage();
}

void book::onDisable() {
  if (isTurning) settle();
}

std::shared_ptr<engine::Sprite> book::page(int index) const {
  if (index < 0 || index >= maxPages || index >= static_cast<int>(sprites.size())) return nullptr;
  return sprites[static_cast<size_t>(index)];
}

void book::ResetBookImage() {
  // With c = 4 the open spread is pages 4 and 5. The left leaf carries 3 on its back and uncovers
  // 2; the right leaf carries 6 on its back and uncovers 7. An index outside the book gives null.
  int c = currentPages;
  show(leftBottomPage_Appear.get(), c < 2 ? nullptr : page(c - 2));
  show(leftNextPage.get(), c < 2 ? nullptr : page(c - 1));
  show(leftTopPage_DisAppear.get(), page(c));
  show(rightTopPage_DisAppear.get(), page(c + 1));
  show(rightNextPage.get(), page(c + 2));
  show(rightBottomPage_Appear.get(), page(c + 3));
  engine::Log::info(std::to_string(c) + "=======currentPages的值");
}

void book::PageTurning_Left() {
  engine::Log::info("执行向左翻页的方法");
  if (isTurning || currentPages < 2) return;
  engine::Log::info("第三步，开启协程");
  isTurning = true;
  // settle() reads the direction from here rather than from the routine, so onDisable() can also
  // finish a turn.
  turningLeft_ = true;
  startRoutine(turn(true));
}

void book::PageTurning_Right() {
  engine::Log::info("执行向右翻页的方法");
  // With 5 pages the last spread opens at 4 with no picture on its right; 4 + 2 >= 5 refuses a
  // further turn.
  if (isTurning || currentPages + 2 >= maxPages) return;
  engine::Log::info("第三步，开启协程");
  isTurning = true;
  turningLeft_ = false;
  startRoutine(turn(false));
}

void book::pose(bool left, float p) {
  // Smoothstep: slow at both ends, fastest in the middle. At p = 0.25 it gives 0.0625 * 2.5 =
  // 0.156, so a forward leaf stands at about 28 degrees and its hidden back at -152. The back
  // reaches 0, lying flat, as the front reaches 180.
  float eased = p * p * (3 - 2 * p);
  float angle = 180 * eased * (left ? -1.0f : 1.0f);
  engine::Image* front = (left ? leftTopCover_DisAppear : rightTopCover_DisAppear).get();
  engine::Image* back = (left ? leftNextCover : rightNextCover).get();
  bool up = std::abs(angle) < 90;
  setShown(front, up);
  setShown(back, !up);
  fold(front, angle);
  fold(back, angle + (left ? 180.0f : -180.0f));
  // The leaf's shadow: on the page it uncovers while it rises, on the page it covers as it lands.
  constexpr float kShadow = 0.22f, kPi = std::numbers::pi_v<float>;
  // Each half sine is zero where it starts and ends, so the shadows hand over unseen at the half
  // turn; they are darkest at eased = 0.25 and 0.75.
  float rising = eased < 0.5f ? std::sin(2 * kPi * eased) : 0, landing = eased > 0.5f ? -std::sin(2 * kPi * eased) : 0;
  if (engine::Image* near = (left ? leftPageShadow : rightPageShadow).get()) near->color = {0, 0, 0, kShadow * rising};
  if (engine::Image* far = (left ? rightPageShadow : leftPageShadow).get()) far->color = {0, 0, 0, kShadow * landing};
}

engine::Routine book::turn(bool left) {
  isTurning = true;
  // The resting half goes under everything.
  if (left) {
    toFront(rightBottomPage_Appear.get(), 0);
    toFront(rightTopCover_DisAppear.get(), 1);
    toFront(rightNextCover.get(), 2);
  } else {
    toFront(leftBottomPage_Appear.get(), 0);
    toFront(leftTopCover_DisAppear.get(), 1);
    toFront(leftNextCover.get(), 2);
  }
  // Each shadow lies under the leaf: on the uncovered page, and on the page the leaf's back lands on.
  engine::Image* bottom = (left ? leftBottomPage_Appear : rightBottomPage_Appear).get();
  engine::Image* back = (left ? leftNextCover : rightNextCover).get();
  engine::Image* near = (left ? leftPageShadow : rightPageShadow).get();
  engine::Image* far = (left ? rightPageShadow : leftPageShadow).get();
  placeBy(near, bottom, true);
  placeBy(far, back, false);
  for (auto* img : {bottom, near, far}) setShown(img, true);
  pose(left, 0);
  if (!(turningTime > 0) && !warnedTime_) {
    engine::Log::warning("turningTime <= 0: the page turns at once");
    warnedTime_ = true;
  }
  // Paced by the clock, so a turn lasts turningTime whatever the frame rate.
  const double begun = world().time().time();
  while (true) {
    if (left) engine::Log::info("第四步，while");
    co_await engine::seconds(0.01);
    double elapsed = world().time().time() - begun;
    // Written as a negation so that a zero, negative or NaN turningTime leaves the loop before the
    // division.
    if (!(elapsed < turningTime)) break;
    pose(left, static_cast<float>(elapsed / turningTime));
  }
  settle();
}

void book::settle() {
  // Must come before ResetBookImage(), which deals the pictures by currentPages. After a forward
  // turn from 0, pages 2 and 3 move from the leaf's back and the uncovered page to the two top
  // pages, so the picture does not jump.
  currentPages += turningLeft_ ? -2 : 2;
  ResetBookImage();
  ResetPagesAttribute();
  isTurning = false;
}

void book::ResetPagesAttribute() {
  engine::Log::info("第五步，重置页面位置");
  auto slots = images();
  for (size_t i = 0; i < slots.size() && i < resting_.size(); ++i)
    if (auto* img = slots[i]->get()) {
      img->transform().setLocalRotation(resting_[i].rotation);
      img->transform().setAnchoredPosition(resting_[i].anchored);
    }
  // At rest only the open spread shows: its two leaves with their pages.
  for (auto* img : {leftBottomPage_Appear.get(), rightBottomPage_Appear.get(), leftNextCover.get(),
                    rightNextCover.get(), leftPageShadow.get(), rightPageShadow.get()})
    setShown(img, false);
  setShown(leftTopCover_DisAppear.get(), true);
  setShown(rightTopCover_DisAppear.get(), true);
}

}  // namespace pinyin
