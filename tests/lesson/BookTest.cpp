// Picture book: spreads turned about the spine, refusals at the ends and during a turn, the
// layout reset after each turn, and the page-zone taps.
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"
#include "lesson/InputControl.h"
#include "lesson/book.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Builds a book from bare objects: make() creates the component with its twelve images and blank
// sprites, and finish() steps until a turn is over. The tests then compare which sprite each image
// holds. currentPages is the index of the left page of the open spread, so a turn moves it by 2.
class BookTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    canvas = world().createObject("bookCanvas");
    canvas->addComponent<engine::Canvas>();
  }
  book* make(int pages, float turningTime) {
    auto* o = world().createObject("book", canvas);
    // The object stays off while its fields are filled and is switched on afterwards, so the book
    // doesn't start before its sprites and images are in place.
    o->setActive(false);
    auto* b = o->addComponent<book>();
    // The sprites are blank but separate objects, so comparing pointers tells which page an image
    // shows. They pile up in the fixture, so make() is meant to be called once per test.
    for (int i = 0; i < pages; ++i) sprites.push_back(std::make_shared<engine::Sprite>());
    b->sprites = sprites;
    b->turningTime = turningTime;
    engine::Ref<engine::Image>* slots[] = {
        &b->leftBottomPage_Appear,  &b->leftTopCover_DisAppear, &b->leftTopPage_DisAppear,  &b->leftNextCover,
        &b->leftNextPage,           &b->leftPageShadow,         &b->rightBottomPage_Appear, &b->rightTopCover_DisAppear,
        &b->rightTopPage_DisAppear, &b->rightNextCover,         &b->rightNextPage,          &b->rightPageShadow};
    int n = 0;
    for (auto* slot : slots) {
      auto* img = world().createObject("img" + std::to_string(n++), o);
      // The resting positions checked later depend on this size: {400, -300} is a full width and
      // half a height.
      img->transform().setSizeDelta({400, 600});
      *slot = img->addComponent<engine::Image>();
    }
    o->setActive(true);
    step(1);
    return b;
  }
  void finish(book* b) {
    // The limit keeps a turn that never ends from hanging the test, and the assertion reports it.
    for (int i = 0; i < 1000 && b->isTurning; ++i) step(1);
    ASSERT_FALSE(b->isTurning);
  }
  static float angle(const engine::Ref<engine::Image>& i) {
    // Brings the angle into the range above -180 up to 180, so 270 reads as -90 and 359.9 as -0.1.
    // Checks near zero would fail without this.
    float z = i->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  engine::SceneObject* canvas = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

TEST_F(BookTest, FourPagesTurnRightOnceAndBack) {
  book* b = make(4, 0.1f);
  EXPECT_EQ(b->maxPages, 4);
  // With four pages the open spread shows sprites 0 and 1, and 2 and 3 wait behind the right side.
  // Nothing comes before the first spread, so the left images hold no sprite.
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[0]);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, sprites[1]);
  EXPECT_EQ(b->rightNextPage->sprite, sprites[2]);
  EXPECT_EQ(b->rightBottomPage_Appear->sprite, sprites[3]);
  EXPECT_EQ(b->leftBottomPage_Appear->sprite, nullptr);
  EXPECT_EQ(b->leftNextPage->sprite, nullptr);

  b->PageTurning_Left();  // first spread: refused
  EXPECT_FALSE(b->isTurning);
  // The message is logged once for each turn that starts, so its count tells a refused turn from
  // an accepted one.
  EXPECT_EQ(log_->count("第三步，开启协程"), 0u);

  b->PageTurning_Right();
  ASSERT_TRUE(b->isTurning);
  // Three steps are enough for the cover to move visibly, yet too few to end the turn.
  step(3);
  EXPECT_GT(angle(b->rightTopCover_DisAppear), 1.0f);  // the cover turns about the spine
  // On the side being uncovered the order among siblings has to be the new bottom page, then the
  // old page's cover, then the turning cover.
  EXPECT_EQ(b->leftBottomPage_Appear->object().siblingIndex(), 0);
  EXPECT_EQ(b->leftTopCover_DisAppear->object().siblingIndex(), 1);
  EXPECT_EQ(b->leftNextCover->object().siblingIndex(), 2);
  b->PageTurning_Right();  // presses during a turn change nothing
  b->PageTurning_Left();
  EXPECT_EQ(log_->count("第三步，开启协程"), 1u);
  finish(b);
  EXPECT_EQ(b->currentPages, 2);
  // The old spread, sprites 0 and 1, has moved to the left images, ready for turning back. The
  // right side has nothing left to turn to.
  EXPECT_EQ(b->leftBottomPage_Appear->sprite, sprites[0]);
  EXPECT_EQ(b->leftNextPage->sprite, sprites[1]);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[2]);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, sprites[3]);
  EXPECT_EQ(b->rightNextPage->sprite, nullptr);
  // Resting layout.
  EXPECT_NEAR(angle(b->rightTopCover_DisAppear), 0, 1e-3);
  EXPECT_NEAR(angle(b->leftNextCover), -90, 1e-3);
  // A half turn may read as 180 or as just above -180 after rounding, so only its size is
  // compared.
  EXPECT_NEAR(std::abs(angle(b->rightNextPage)), 180, 1e-3);
  EXPECT_NEAR(angle(b->rightPageShadow), 90, 1e-3);
  EXPECT_EQ(b->leftTopPage_DisAppear->transform().anchoredPosition(), (engine::Vec2{400, -300}));
  EXPECT_EQ(b->rightTopPage_DisAppear->transform().anchoredPosition(), (engine::Vec2{-400, -300}));
  EXPECT_EQ(b->rightNextPage->transform().anchoredPosition(), (engine::Vec2{200, -600}));
  EXPECT_EQ(b->rightPageShadow->transform().anchoredPosition(), (engine::Vec2{200, -300}));
  EXPECT_EQ(b->leftPageShadow->transform().anchoredPosition(), (engine::Vec2{-200, -300}));

  b->PageTurning_Right();  // pages 4 and 5 do not exist
  EXPECT_FALSE(b->isTurning);
  b->PageTurning_Left();
  finish(b);
  EXPECT_EQ(b->currentPages, 0);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[0]);
}

// With no sprites the spread at index 0 is also the last one, so both directions are refused and
// the index can't go below 0.
TEST_F(BookTest, NoPagesShowsEmptySpreadAndRefusesBothTurns) {
  book* b = make(0, 0.1f);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, nullptr);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, nullptr);
  b->PageTurning_Right();
  b->PageTurning_Left();
  EXPECT_FALSE(b->isTurning);
  EXPECT_EQ(b->currentPages, 0);
}

// A turning time of 0 can't be used to work out progress step by step, so the turn has to end at
// once. Six pages allow two turns, from 0 to 2 to 4, and the warning must still be logged only
// once.
TEST_F(BookTest, NoTurningTimeTurnsInOneStepAndWarnsOnce) {
  book* b = make(6, 0);
  for (int expected : {2, 4}) {
    b->PageTurning_Right();
    ASSERT_TRUE(b->isTurning);
    step(2);
    EXPECT_FALSE(b->isTurning);
    EXPECT_EQ(b->currentPages, expected);
  }
  EXPECT_EQ(log_->count("turningTime"), 1u);
}

TEST_F(BookTest, PageZonesTurnTheBook) {
  book* b = make(4, 0.05f);
  auto zone = [&](const char* name, float x) {
    auto* z = world().createObject(name, canvas);
    z->transform().setSizeDelta({300, 600});
    z->transform().setAnchoredPosition({x, 0});
    // The zone is fully transparent but must still take taps, since its image is what the pointer
    // hits.
    z->addComponent<engine::Image>()->color = {1, 1, 1, 0};
    return z;
  };
  // Zones 300 wide at -600 and 600 cover -750 to -450 and 450 to 750, which leaves the middle
  // free. They exist before InputControl is created and are tied to it by nothing but their names.
  zone("LeftInductionZone", -600);
  zone("RightInductionZone", 600);
  world().createObject("input")->addComponent<InputControl>();
  step(1);
  // x is measured from the screen centre at {960, 540}. Press and release each get a step of their
  // own, because both set in one frame would leave only the release to be seen.
  auto tap = [&](float x) {
    world().input().setPointer({960 + x, 540}, true);
    step(1);
    world().input().setPointer({960 + x, 540}, false);
    step(1);
  };
  tap(600);
  EXPECT_TRUE(log_->contains("点击右边"));
  EXPECT_TRUE(b->isTurning);
  tap(600);  // during the turn: nothing more
  finish(b);
  EXPECT_EQ(b->currentPages, 2);
  // A tap at 0 hits neither zone, so the book must stay at rest.
  tap(0);  // between the zones: nothing
  EXPECT_FALSE(b->isTurning);
  tap(-600);
  EXPECT_TRUE(log_->contains("点击左边"));
  finish(b);
  EXPECT_EQ(b->currentPages, 0);
}

}  // namespace pinyin::test
