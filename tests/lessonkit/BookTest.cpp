// Picture book: spreads turned as a leaf folding about the spine, paced by the clock, refusals at
// the ends and during a turn, a book hidden mid-turn, and the page-zone taps.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/InputControl.h"
#include "lessonkit/book.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Builds a book by hand on a canvas, drives it by stepping the world, and judges it by the
// corners, visibility, sibling order and sprites of its images. Each test gets its book from make,
// starts a turn through the book's own calls or a simulated tap, then either steps to the end with
// finish or measures each frame with watchTurn. expectRest checks the state between turns. The
// sprite list is shared by the fixture and the books it makes, so a test that builds several books
// must clear it between them.
class BookTest : public AppFixture {
 protected:
  static constexpr float kW = 400, kH = 600;  // one page
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    canvas = world().createObject("bookCanvas");
    canvas->addComponent<engine::Canvas>();
  }
  // A book laid out as the scene does: each leaf pivoted at the spine (x = 0) on its half, the
  // back of a turning leaf on the other half.
  book* make(int pages, float turningTime) {
    auto* o = world().createObject("book", canvas);
    // Kept inactive until every reference below is filled, so the book never becomes active half
    // wired.
    o->setActive(false);
    auto* b = o->addComponent<book>();
    // Appends to the fixture's list rather than replacing it: without a clear in between, a second
    // make(4) would hand its book eight sprites.
    for (int i = 0; i < pages; ++i) sprites.push_back(std::make_shared<engine::Sprite>());
    b->sprites = sprites;
    b->turningTime = turningTime;
    struct Slot {
      engine::Ref<engine::Image>* ref;
      bool onRight;
    };
    Slot slots[] = {{&b->leftBottomPage_Appear, false},  {&b->rightBottomPage_Appear, true},
                    {&b->leftPageShadow, false},         {&b->rightPageShadow, true},
                    {&b->leftTopCover_DisAppear, false}, {&b->rightTopCover_DisAppear, true},
                    {&b->leftNextCover, true},           {&b->rightNextCover, false}};
    int n = 0;
    for (auto& s : slots) {
      auto* img = world().createObject("img" + std::to_string(n++), o);
      img->transform().setSizeDelta({kW, kH});
      // The pivot puts the hinged edge at x = 0: a right-hand image spans 0 to 400, a left-hand
      // one -400 to 0. Folding about the pivot therefore leaves the spine edge in place.
      img->transform().setPivot({s.onRight ? 0.0f : 1.0f, 0.5f});
      *s.ref = img->addComponent<engine::Image>();
    }
    // Each leaf carries its page.
    for (auto [cover, page] : {std::pair{&b->leftTopCover_DisAppear, &b->leftTopPage_DisAppear},
                               {&b->rightTopCover_DisAppear, &b->rightTopPage_DisAppear},
                               {&b->leftNextCover, &b->leftNextPage},
                               {&b->rightNextCover, &b->rightNextPage}}) {
      // The page is a child of its cover, so it folds, moves and hides together with it.
      auto* img = world().createObject("page", &(*cover)->object());
      img->transform().setSizeDelta({kW - 40, kW - 40});
      *page = img->addComponent<engine::Image>();
    }
    o->setActive(true);
    step(1);
    return b;
  }
  void finish(book* b) {
    // The bound turns a turn that never ends into a failed assertion instead of a hang. That
    // assertion leaves only this helper; the calling test carries on.
    for (int i = 0; i < 1000 && b->isTurning; ++i) step(1);
    ASSERT_FALSE(b->isTurning);
  }
  // The image's corners as drawn (x, y relative to the spine's middle), and whether it shows.
  struct Drawn {
    float x0, x1, y0, y1;
    bool shown;
  };
  // Takes the minimum and maximum over all four corners, so x0 <= x1 holds even when the image is
  // mirrored or folded. Visibility includes the parents' state, not just the image's own flag.
  static Drawn drawn(const engine::Ref<engine::Image>& i) {
    engine::Vec3 c[4];
    i->transform().worldCorners(c);
    Drawn d{c[0].x, c[0].x, c[0].y, c[0].y, i->object().activeInHierarchy()};
    for (auto& p : c) {
      d.x0 = std::min(d.x0, p.x), d.x1 = std::max(d.x1, p.x);
      d.y0 = std::min(d.y0, p.y), d.y1 = std::max(d.y1, p.y);
    }
    return d;
  }
  // Every frame of a turn: the leaf stays inside the book (one of the halves, its full height),
  // its front narrows towards the spine on its own half, then its back widens on the other half.
  void watchTurn(book* b, bool left) {
    const engine::Ref<engine::Image>& front = left ? b->leftTopCover_DisAppear : b->rightTopCover_DisAppear;
    const engine::Ref<engine::Image>& back = left ? b->leftNextCover : b->rightNextCover;
    const engine::Ref<engine::Image>& under = left ? b->leftBottomPage_Appear : b->rightBottomPage_Appear;
    // Read before the first step, while the leaf still lies flat, so call this right after
    // starting the turn. A left leaf's right edge is the spine; a right leaf's right edge lies one
    // page beyond it, hence minus 400.
    float spine = drawn(front).x1 - (left ? 0 : kW), top = drawn(front).y1, bottom = drawn(front).y0;
    // The starting widths lie just outside the possible range of 0 to 400, so the first measured
    // frame passes either comparison.
    float side = left ? -1.0f : 1.0f, lastFront = kW + 1, lastBack = -1;
    bool sawFront = false, sawBack = false;
    while (b->isTurning) {
      step(1);
      // The step that ends the turn has already put the images back at rest, with the front flat
      // at full width and the back hidden. Measured as part of the turn, that frame would fail the
      // checks below.
      if (!b->isTurning) break;
      EXPECT_TRUE(drawn(under).shown);  // the next page shows under the leaf
      for (const auto* leaf : {&front, &back}) {
        Drawn d = drawn(*leaf);
        if (!d.shown) continue;
        EXPECT_GE(d.x0, spine - kW - 0.5f);
        EXPECT_LE(d.x1, spine + kW + 0.5f);
        EXPECT_NEAR(d.y0, bottom, 0.5f);
        EXPECT_NEAR(d.y1, top, 0.5f);
      }
      Drawn f = drawn(front), k = drawn(back);
      // Exactly one face of the leaf shows in any frame of the turn, never both and never neither.
      EXPECT_NE(f.shown, k.shown);
      if (f.shown) {
        // Once the back has appeared the front may not return, so the fold passes the spine only
        // once.
        EXPECT_FALSE(sawBack);
        sawFront = true;
        float width = f.x1 - f.x0;
        EXPECT_LE(width, lastFront + 0.01f);
        EXPECT_NEAR(side > 0 ? f.x0 : f.x1, spine, 0.5f);
        lastFront = width;
      } else {
        sawBack = true;
        float width = k.x1 - k.x0;
        EXPECT_GE(width, lastBack - 0.01f);
        // The back lies on the opposite half, so its spine edge is the opposite one: x1 for a leaf
        // turned from the right, x0 for one turned from the left.
        EXPECT_NEAR(side > 0 ? k.x1 : k.x0, spine, 0.5f);
        lastBack = width;
      }
    }
    // Without these two checks a turn that ended in its first step would pass with nothing
    // measured. The turning time must therefore span several steps.
    EXPECT_TRUE(sawFront);
    EXPECT_TRUE(sawBack);
  }
  // At rest: the open spread flat on its halves, nothing under it or turning.
  void expectRest(book* b) {
    for (auto* i : {&b->leftTopCover_DisAppear, &b->rightTopCover_DisAppear}) {
      Drawn d = drawn(*i);
      EXPECT_TRUE(d.shown);
      EXPECT_NEAR(d.x1 - d.x0, kW, 0.5f);
    }
    for (auto* i : {&b->leftBottomPage_Appear, &b->rightBottomPage_Appear, &b->leftNextCover, &b->rightNextCover,
                    &b->leftPageShadow, &b->rightPageShadow})
      EXPECT_FALSE((*i)->object().activeSelf());
  }
  engine::SceneObject* canvas = nullptr;
  // The index is the page number counted from zero; tests compare these pointers with what the
  // images hold.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

TEST_F(BookTest, FourPagesTurnRightOnceAndBackAsALeafAboutTheSpine) {
  book* b = make(4, 0.25f);
  EXPECT_EQ(b->maxPages, 4);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[0]);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, sprites[1]);
  // With the spread at page c, the right leaf's back holds c + 2 and the page under it c + 3; here
  // c = 0 gives 2 and 3.
  EXPECT_EQ(b->rightNextPage->sprite, sprites[2]);
  EXPECT_EQ(b->rightBottomPage_Appear->sprite, sprites[3]);
  // The left side mirrors this with c - 2 and c - 1, which at the first spread are -2 and -1, so
  // both images stay empty.
  EXPECT_EQ(b->leftBottomPage_Appear->sprite, nullptr);
  EXPECT_EQ(b->leftNextPage->sprite, nullptr);
  expectRest(b);

  b->PageTurning_Left();  // first spread: refused
  EXPECT_FALSE(b->isTurning);
  EXPECT_EQ(log_->count("第三步，开启协程"), 0u);

  b->PageTurning_Right();
  ASSERT_TRUE(b->isTurning);
  EXPECT_EQ(b->leftBottomPage_Appear->object().siblingIndex(), 0);
  EXPECT_EQ(b->leftTopCover_DisAppear->object().siblingIndex(), 1);
  EXPECT_EQ(b->leftNextCover->object().siblingIndex(), 2);
  // Drawing order: the page under the leaf, its shadow, the leaf; the left page, the shadow the
  // leaf casts on it, the leaf's back landing there.
  auto order = [](std::initializer_list<const engine::Ref<engine::Image>*> images) {
    int last = -1;
    // Sibling indices are comparable because the covers, bottom pages and shadows all share the
    // book object as parent; a higher index draws later, on top.
    for (auto* i : images) {
      EXPECT_GT((*i)->object().siblingIndex(), last);
      last = (*i)->object().siblingIndex();
    }
  };
  order({&b->rightBottomPage_Appear, &b->rightPageShadow, &b->rightTopCover_DisAppear});
  order({&b->leftTopCover_DisAppear, &b->leftPageShadow, &b->rightNextCover});
  b->PageTurning_Right();  // presses during a turn change nothing
  b->PageTurning_Left();
  // This message counts started turns: none after the refused press above, and still one after
  // three further presses, two of them made mid-turn.
  EXPECT_EQ(log_->count("第三步，开启协程"), 1u);
  watchTurn(b, false);
  EXPECT_EQ(b->currentPages, 2);
  // The spread is now at 2, so the pages behind it are 0 and 1, ready for turning back.
  EXPECT_EQ(b->leftBottomPage_Appear->sprite, sprites[0]);
  EXPECT_EQ(b->leftNextPage->sprite, sprites[1]);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[2]);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, sprites[3]);
  EXPECT_EQ(b->rightNextPage->sprite, nullptr);
  expectRest(b);

  b->PageTurning_Right();  // pages 4 and 5 do not exist
  EXPECT_FALSE(b->isTurning);
  b->PageTurning_Left();
  ASSERT_TRUE(b->isTurning);
  order({&b->leftBottomPage_Appear, &b->leftPageShadow, &b->leftTopCover_DisAppear});
  order({&b->rightTopCover_DisAppear, &b->rightPageShadow, &b->leftNextCover});
  watchTurn(b, true);
  EXPECT_EQ(b->currentPages, 0);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[0]);
  expectRest(b);
}

TEST_F(BookTest, ATurnLastsItsTurningTimeAtAnyFrameRate) {
  struct Case {
    float turningTime, frame;
  } cases[] = {{0.5f, 1 / 60.0f}, {0.5f, 1 / 30.0f}, {1.0f, 1 / 60.0f}, {0.5f, 1 / 120.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turningTime << " s at " << 1 / c.frame << " fps");
    book* b = make(4, c.turningTime);
    b->PageTurning_Right();
    double begun = world().time().time();
    while (b->isTurning && world().time().time() - begun < 5) world().step(c.frame);
    double took = world().time().time() - begun;
    EXPECT_GE(took, c.turningTime - 1e-4);
    // A turn ends on a frame boundary, so it may overrun by up to one frame plus a little slack:
    // 0.5 s at 30 fps may take about 0.544 s.
    EXPECT_LE(took, c.turningTime + c.frame + 0.011);
    EXPECT_EQ(b->currentPages, 2);
    world().destroy(&b->object());
    step(1);
    sprites.clear();
  }
}

TEST_F(BookTest, HiddenDuringATurnTheBookRestsAndOpensAgainOnItsFirstSpread) {
  // Zero frames hides the book before its turn has advanced at all; the others hide it with the
  // turn under way.
  for (int frames : {0, 3, 20}) {
    SCOPED_TRACE(frames);
    book* b = make(8, 0.5f);
    b->PageTurning_Right();
    ASSERT_TRUE(b->isTurning);
    step(frames);
    b->object().setActive(false);
    step(2);
    EXPECT_FALSE(b->isTurning);
    b->object().setActive(true);
    step(1);
    EXPECT_FALSE(b->isTurning);
    // The interrupted turn is dropped, not completed: the spread is 0 again rather than 2.
    EXPECT_EQ(b->currentPages, 0);
    EXPECT_EQ(b->leftTopPage_DisAppear->sprite, sprites[0]);
    expectRest(b);
    for (int expected : {2, 4}) {  // later turns are not refused
      b->PageTurning_Right();
      ASSERT_TRUE(b->isTurning);
      finish(b);
      EXPECT_EQ(b->currentPages, expected);
    }
    expectRest(b);
    world().destroy(&b->object());
    step(1);
    sprites.clear();
  }
}

TEST_F(BookTest, NoPagesShowsEmptySpreadAndRefusesBothTurns) {
  book* b = make(0, 0.1f);
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, nullptr);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, nullptr);
  b->PageTurning_Right();
  b->PageTurning_Left();
  EXPECT_FALSE(b->isTurning);
  EXPECT_EQ(b->currentPages, 0);
}

TEST_F(BookTest, NoTurningTimeTurnsInOneStepAndWarnsOnce) {
  book* b = make(6, 0);
  // Six pages make spreads 0, 2 and 4, just enough for two accepted turns, which shows that the
  // warning is not repeated on the second.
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
    // Centred at -600 and 600 and 300 wide, the zones cover -750 to -450 and 450 to 750, leaving x
    // = 0 outside both.
    z->transform().setSizeDelta({300, 600});
    z->transform().setAnchoredPosition({x, 0});
    z->addComponent<engine::Image>()->color = {1, 1, 1, 0};
    return z;
  };
  zone("LeftInductionZone", -600);
  zone("RightInductionZone", 600);
  world().createObject("input")->addComponent<InputControl>();
  step(1);
  auto tap = [&](float x) {
    // Taps are given relative to the canvas centre, which is at 960, 540 in pointer coordinates.
    // Press and release each get their own step, so both states are seen by a frame.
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
  tap(0);  // between the zones: nothing
  EXPECT_FALSE(b->isTurning);
  tap(-600);
  EXPECT_TRUE(log_->contains("点击左边"));
  finish(b);
  EXPECT_EQ(b->currentPages, 0);
}

}  // namespace pinyin::test
