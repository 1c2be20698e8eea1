/*
 * Turns a picture book two pages at a time. The two PageTurning methods refuse a turn at the ends
 * or during another turn, then start a routine that rotates one side's images in small steps. When
 * the time is up, the routine moves currentPages, hands out the sprites for the new spread and
 * puts the images back at rest. isTurning stays true throughout, which is also how bookPages knows
 * when to hide its words.
 */
#include "lesson/book.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace pinyin {

namespace {
// Multiplies onto the present rotation, so the steps of a turn add up until rest sets an absolute
// angle.
void rotate(engine::Image* img, float degrees) {
  if (!img) return;
  auto& t = img->transform();
  t.setLocalRotation(t.localRotation() * engine::Quat::euler(0, 0, degrees));
}
void rest(engine::Image* img, float degrees, engine::Vec2 anchored) {
  if (!img) return;
  img->transform().setLocalEulerAngles({0, 0, degrees});
  img->transform().setAnchoredPosition(anchored);
}
engine::Vec2 size(const engine::Image* img) {
  if (!img) return {};
  auto r = img->transform().rect();
  return {r.width, r.height};
}
void show(engine::Image* img, std::shared_ptr<engine::Sprite> s) {
  if (img) img->sprite = std::move(s);
}
}  // namespace

void book::start() {
  maxPages = static_cast<int>(sprites.size());
  ResetBookImage();
}

// An index outside the book gives a null sprite, so the callers need no check near the last page.
std::shared_ptr<engine::Sprite> book::page(int index) const {
  if (index < 0 || index >= maxPages || index >= static_cast<int>(sprites.size())) return nullptr;
  return sprites[static_cast<size_t>(index)];
}

void book::ResetBookImage() {
  // currentPages is the index of the open left page. At 2, the open spread is 2 and 3, the left
  // side holds 0 and 1 for turning back, and the right side holds 4 and 5 for turning on.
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
  startRoutine(turn(true));
}

void book::PageTurning_Right() {
  engine::Log::info("执行向右翻页的方法");
  // With six pages a turn from 2 is allowed, since 4 is below 6, but one from 4 is refused.
  if (isTurning || currentPages + 2 >= maxPages) return;
  engine::Log::info("第三步，开启协程");
  isTurning = true;
  startRoutine(turn(false));
}

float book::stepAngle() {
  // Spreads a quarter turn over steps of 0.01 seconds: a turningTime of 1 gives -0.9 degrees a
  // step, and 0.5 gives -1.8.
  if (turningTime > 0) return -90.0f / (turningTime * 100.0f);
  // No duration: the turn ends after its first step.
  if (!warnedTime_) engine::Log::warning("turningTime <= 0: the page turns at once");
  warnedTime_ = true;
  return -90.0f;
}

engine::Routine book::turn(bool left) {
  isTurning = true;
  if (left) {
    // The side that is not turning takes the first three sibling places: bottom page, top cover,
    // next cover.
    if (auto* i = rightBottomPage_Appear.get()) i->object().setSiblingIndex(0);
    if (auto* i = rightTopCover_DisAppear.get()) i->object().setSiblingIndex(1);
    if (auto* i = rightNextCover.get()) i->object().setSiblingIndex(2);
  } else {
    if (auto* i = leftBottomPage_Appear.get()) i->object().setSiblingIndex(0);
    if (auto* i = leftTopCover_DisAppear.get()) i->object().setSiblingIndex(1);
    if (auto* i = leftNextCover.get()) i->object().setSiblingIndex(2);
  }
  float step = stepAngle();
  float elapsed = 0;
  while (true) {
    if (left) engine::Log::info("第四步，while");
    co_await engine::seconds(0.01);
    elapsed += 0.01f;
    // Tested before rotating, so a turningTime of zero or less ends the turn with no rotation. The
    // negated form also ends the loop if turningTime is not a number.
    if (!(elapsed < turningTime)) break;
    if (left) {
      rotate(leftTopCover_DisAppear.get(), step);
      // The top page rotates against its cover, while the next cover and next page go the same way
      // as it.
      rotate(leftTopPage_DisAppear.get(), -step);
      rotate(leftNextCover.get(), step);
      rotate(leftNextPage.get(), step);
      rotate(leftPageShadow.get(), -step);
    } else {
      rotate(rightTopCover_DisAppear.get(), -step);
      rotate(rightTopPage_DisAppear.get(), step);
      rotate(rightNextCover.get(), -step);
      rotate(rightNextPage.get(), -step);
      rotate(rightPageShadow.get(), step);
    }
  }
  currentPages += left ? -2 : 2;
  // Sprites, positions and the flag change without a wait in between. isTurning is cleared last,
  // so whoever sees it false also sees the new currentPages.
  ResetBookImage();
  ResetPagesAttribute();
  isTurning = false;
}

void book::ResetPagesAttribute() {
  engine::Log::info("第五步，重置页面位置");
  auto half = [](engine::Image* img) { return engine::Vec2{0, -size(img).y / 2}; };
  rest(leftBottomPage_Appear.get(), 0, half(leftBottomPage_Appear.get()));
  rest(leftTopCover_DisAppear.get(), 0, half(leftTopCover_DisAppear.get()));
  rest(rightBottomPage_Appear.get(), 0, half(rightBottomPage_Appear.get()));
  rest(rightTopCover_DisAppear.get(), 0, half(rightTopCover_DisAppear.get()));
  engine::Vec2 lt = size(leftTopPage_DisAppear.get());
  rest(leftTopPage_DisAppear.get(), 0, {lt.x, -lt.y / 2});
  rest(rightTopPage_DisAppear.get(), 0, {-size(rightTopPage_DisAppear.get()).x, -lt.y / 2});
  rest(leftNextCover.get(), -90, {0, -size(leftNextCover.get()).y / 4});
  rest(rightNextCover.get(), -90, {0, -size(rightNextCover.get()).y / 4});
  engine::Vec2 ln = size(leftNextPage.get()), rn = size(rightNextPage.get());
  rest(leftNextPage.get(), -180, {ln.x / 2, ln.y});
  rest(rightNextPage.get(), -180, {rn.x / 2, -rn.y});
  // Read only after the next pages are back at rest, because the shadows are placed from those
  // positions. A left next page of 400 by 600 rests at (200, 600), which puts its shadow at (-200,
  // -300).
  engine::Vec2 l = leftNextPage ? leftNextPage->transform().anchoredPosition() : engine::Vec2{};
  engine::Vec2 r = rightNextPage ? rightNextPage->transform().anchoredPosition() : engine::Vec2{};
  rest(leftPageShadow.get(), 90, {-l.x, -l.y / 2});
  rest(rightPageShadow.get(), 90, {r.x, r.y / 2});
}

}  // namespace pinyin
