// The read page's letter strip snapping onto its cells and the loudness meter's frame, on objects
// of the running app.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "games/readWrite/main.h"
#include "games/readWrite/read/microCallback.h"
#include "games/readWrite/readMain.h"
#include "lesson/microContrl.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// The expected times fit (level - 30) / 100 held between 0 and 1: "55.5" gives 0.255, "12.5" stops
// at 0 and "130" reaches 1. Text that is not a number, the empty string and "nan" give no time at
// all.
TEST(ReadWriteMeter, MeterTimeOfALevelReport) {
  struct Case {
    const char* report;
    std::optional<double> t;
  } cases[] = {{"0", 0.0},      {"30", 0.0},           {"12.5", 0.0},      {"80", 0.5},          {"130", 1.0},
               {"55.5", 0.255}, {"abc", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}};
  for (auto& c : cases) {
    auto t = readWrite::read::meterTime(c.report);
    // A mismatch ends the test here, so the dereference of c.t below happens just when both sides
    // hold a value.
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.report;
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-9) << c.report;
    }
  }
}

// Every start lands exactly on the nearest multiple of the cell, from either side, in steps of at
// most 10.
TEST(ReadWriteStrip, SnappingLandsOnACellBoundary) {
  // Half a cell is 200, so 195 falls back to 0 while 205 goes on to 400, and the same holds
  // mirrored below zero. 803 is 3 away from its cell, less than one step, so the last step has to
  // be shortened to land exactly.
  struct Case {
    float from, to;
  } cases[] = {{0, 0},     {10, 0},      {-10, 0},   {195, 0},       {-195, 0},
               {205, 400}, {-205, -400}, {390, 400}, {-1190, -1200}, {803, 800}};
  for (auto& c : cases) {
    float x = c.from;
    int steps = 0;
    // The longest way in the table is 195, twenty steps of at most 10. The cap of 100 ends the
    // loop if the strip never settles.
    for (; steps < 100; ++steps) {
      float n = readWrite::snapStep(x, 400, 10);
      EXPECT_LE(std::fabs(n - x), 10.0f);
      // An unchanged position is the sign of having arrived, so the comparison is exact; a result
      // that kept wobbling by a rounding error would run into the cap.
      if (n == x) break;
      x = n;
    }
    EXPECT_EQ(x, c.to) << c.from;
    EXPECT_EQ(readWrite::snapStep(x, 400, 10), x) << "stays put at " << x;
  }
}

class ReadWriteTest : public AppFixture {};

TEST_F(ReadWriteTest, StripWaitsHalfASecondAfterTheDrag) {
  boot();
  step(2);
  auto* strip = world().createObject("strip");
  auto* content =
      world().createObject("Content", world().createObject("Viewport", world().createObject("zmScroll", strip)));
  // -215 lies 185 from -400 and 215 from 0, so the strip must go on to -400 and not back. The y of
  // 30 shows that snapping leaves the height alone.
  content->transform().setLocalPosition({-215, 30, 0});
  auto* m = strip->addComponent<readWrite::main>();
  step(1);
  m->onBeginDrag({});
  // The strip is off its cell for all these steps, and they must not count towards the wait, which
  // begins at onEndDrag.
  step(40);
  EXPECT_EQ(content->transform().localPosition().x, -215);  // no snapping during a drag
  m->onEndDrag({});
  step(20);  // under half a second
  EXPECT_EQ(content->transform().localPosition().x, -215);
  step(60);
  EXPECT_EQ(content->transform().localPosition().x, -400);
  EXPECT_EQ(content->transform().localPosition().y, 30);
}

TEST_F(ReadWriteTest, MeterStandsAtTheReportedLevel) {
  boot();
  step(2);
  auto* holder = world().createObject("meter");
  auto* meter = world().createObject("map", holder);
  auto* anim = meter->addComponent<engine::Animator>();
  engine::AnimatorController c;
  // One state of length 2 keeps seconds and normalized time apart: the 0.5 expected for "80" is
  // one second into the state, so a mix-up of the two units would show.
  c.states.push_back({});
  c.states.back().name = "level";
  c.states.back().length = 2;
  anim->setController(c);
  auto* cb = holder->addComponent<readWrite::read::microCallback>();
  // Lets the component start and find the animator before the first report arrives.
  step(2);
  EXPECT_TRUE(log_->contains("invoke"));
  struct Case {
    const char* report;
    double t;
  } cases[] = {{"80", 0.5}, {"abc", 0.5}, {"30", 0}, {"130", 1}, {"", 1}, {"55", 0.25}};
  // The reports share one animator, so order matters. "abc" follows "80" and must leave 0.5
  // standing, and the empty report follows "130" and must leave 1.
  for (auto& k : cases) {
    EXPECT_TRUE(world().sendMessage(*holder, "voiceChange", std::string(k.report)));
    step(3);  // frozen: the frame stays
    EXPECT_NEAR(anim->normalizedTime(), k.t, 1e-6) << k.report;
  }
  (void)cb;
}

// The meter opened the microphone first; a read-aloud borrows it and gives it back, so the meter
// follows the level again and the host recorder keeps running until the meter goes away.
TEST_F(ReadWriteTest, MeterFollowsTheLevelAgainAfterAReadAloud) {
  boot();
  step(2);
  auto* holder = world().createObject("meter");
  auto* anim = world().createObject("map", holder)->addComponent<engine::Animator>();
  engine::AnimatorController c;
  c.states.push_back({});
  c.states.back().name = "level";
  c.states.back().length = 2;
  anim->setController(c);
  holder->addComponent<readWrite::read::microCallback>();
  auto* readAloud = world().createObject("micro")->addComponent<readWrite::read::openMicro>();
  step(2);
  // Sends the level from the host through mySdk instead of messaging the meter directly, so the
  // meter and the recording microphone are both reached the way the app reaches them. The step
  // lets the animator take up the new time.
  auto level = [&](const char* report) {
    host_->send("mySdk", "voiceCallback", report);
    step(1);
  };
  level("80");
  EXPECT_NEAR(anim->normalizedTime(), 0.5, 1e-6);

  auto* mic = microContrl::instance.get();
  ASSERT_TRUE(mic);
  readAloud->onBtnClick();
  // The host's start message follows the button press, and isRecording is checked once both have
  // been handled.
  host_->send("Micro", "TostarRecoder");
  step(1);
  ASSERT_TRUE(mic->isRecording);
  for (const char* r : {"72", "75", "80", "66", "75", "78"}) level(r);
  EXPECT_EQ(mic->Micro_num, 6);  // the read-aloud hears the reports while it listens
  // Forgets the calls made so far, so a recorder pause found later must come from the end of the
  // read-aloud or from the meter's removal.
  host_->clearCalls();
  // Nothing in the test stops the recording; it has to run out by itself within this time.
  advance(5.2);
  ASSERT_FALSE(mic->isRecording);
  EXPECT_TRUE(log_->contains("录音停止"));
  EXPECT_FALSE(host_->called("androidRecorderPause"));  // the meter still holds the microphone

  level("130");
  EXPECT_NEAR(anim->normalizedTime(), 1.0, 1e-6);
  level("30");
  EXPECT_NEAR(anim->normalizedTime(), 0.0, 1e-6);
  // Two more levels have arrived since the recording ended. They moved the meter but must not have
  // been counted, and the six from before are gone.
  EXPECT_EQ(mic->Micro_num, 0);

  // With the read-aloud finished, the meter is the last holder of the microphone, so removing it
  // must now pause the host recorder. The pause was still absent at the check above.
  world().destroy(holder);
  step(1);
  EXPECT_TRUE(host_->called("androidRecorderPause"));
}

}  // namespace pinyin::test

namespace pinyin::test {

// A page of three letters on each half, built on the running app's world.
class ReadPageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    page_ = world().createObject("page");
    // The two halves are not handed to readMain through a field below, yet toggleReadAndWrite has
    // to switch them, so their names and their place under the page matter.
    auto* readHalf = world().createObject("duyidu", page_);
    auto* writeHalf = world().createObject("xieyixie", page_);
    list_ = world().createObject("list", readHalf);
    for (int i = 0; i < 3; ++i) {
      auto* item = world().createObject("zm" + std::to_string(i), list_);
      // Each letter gets a sprite object of its own, so comparing pointers tells which letter is
      // shown.
      item->addComponent<engine::SpriteRenderer>()->sprite = std::make_shared<engine::Sprite>();
      auto* s = item->addComponent<readWrite::read::saveSound>();
      s->zmSound = std::make_shared<engine::AudioClip>();
      // Long enough for the clip to be still playing when PlayRestartsTheCurrentClip restarts it.
      s->zmSound->length = 3;
    }
    popup_ = world().createObject("popup", readHalf);
    engine::SceneObject* o = popup_;
    // Nests four layers and puts the picture on the innermost, the same depth as
    // bg/card/frame/picture in the built package. readMain is given just the popup and must find
    // the picture from there.
    for (int i = 0; i < 4; ++i) o = world().createObject("layer", o);
    picture_ = o->addComponent<engine::SpriteRenderer>();
    popup_->setActive(false);
    prev_ = world().createObject("prev", readHalf);
    next_ = world().createObject("next", readHalf);
    pictures_ = world().createObject("pictures", writeHalf);
    for (int i = 0; i < 3; ++i)
      world().createObject("p" + std::to_string(i), pictures_)->addComponent<engine::SpriteRenderer>()->sprite =
          std::make_shared<engine::Sprite>();
    shown_ = world().createObject("shown", writeHalf);
    shown_->addComponent<engine::SpriteRenderer>();
    strokes_ = world().createObject("strokes", writeHalf);
    main_ = page_->addComponent<readWrite::readMain>();
    main_->readListParent = list_;
    main_->readPanel = popup_;
    main_->prevButton = prev_;
    main_->nextButton = next_;
    main_->writeListParent = pictures_;
    main_->writeRenderZm = shown_;
    main_->drawLIstParent = strokes_;
    // The first frame runs after the references are set, so whatever the page does on starting
    // finds them filled.
    step(1);
  }
  // Goes through the item's own click handler, so the tests also cover how the item tells the page
  // which letter was chosen.
  void openItem(int i) {
    list_->child(static_cast<size_t>(i))->getComponent<readWrite::read::saveSound>()->onButnClick();
  }
  std::shared_ptr<engine::Sprite> itemSprite(int i) {
    return list_->child(static_cast<size_t>(i))->getComponent<engine::SpriteRenderer>()->sprite;
  }
  // Bare objects are enough as strokes, since clearing is judged by the child count of strokes_.
  void draw(int n) {
    for (int i = 0; i < n; ++i) world().createObject("stroke", strokes_);
  }
  // Plain pointers to objects the world owns; they hold as long as no test destroys the page.
  engine::SceneObject *page_, *list_, *popup_, *prev_, *next_, *pictures_, *shown_, *strokes_;
  engine::SpriteRenderer* picture_;
  readWrite::readMain* main_;
};

TEST_F(ReadPageTest, OpeningALetterShowsItsPictureAndTheButtonsAtTheEnds) {
  struct Case {
    int item;
    bool prev, next;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  // The popup stays open between cases, so the buttons must be switched back on as well as off:
  // prev is hidden for item 0 and has to return for item 1.
  for (auto& c : cases) {
    openItem(c.item);
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_EQ(main_->readIndex, c.item);
    EXPECT_EQ(prev_->activeSelf(), c.prev) << c.item;
    EXPECT_EQ(next_->activeSelf(), c.next) << c.item;
    EXPECT_EQ(picture_->sprite, itemSprite(c.item));
  }
}

TEST_F(ReadPageTest, PrevAndNextStopAtTheEnds) {
  openItem(1);
  main_->getReadPrev();
  EXPECT_EQ(main_->readIndex, 0);
  EXPECT_EQ(picture_->sprite, itemSprite(0));
  EXPECT_EQ(main_->readAd, list_->child(0)->getComponent<readWrite::read::saveSound>()->zmSound);
  // Already at the first letter, so this press changes nothing. Of the three next presses that
  // follow, two reach index 2 and the third is held there.
  main_->getReadPrev();
  EXPECT_EQ(main_->readIndex, 0);
  main_->getReadNext();
  main_->getReadNext();
  main_->getReadNext();
  EXPECT_EQ(main_->readIndex, 2);
  EXPECT_EQ(picture_->sprite, itemSprite(2));
}

// After every move the buttons show for where the popup now is.
TEST_F(ReadPageTest, PrevAndNextFollowEveryMove) {
  openItem(0);
  struct Case {
    const char* button;
    int index;
    bool prev, next;
  } cases[] = {{"next", 1, true, true}, {"next", 2, true, false}, {"next", 2, true, false},
               {"prev", 1, true, true}, {"prev", 0, false, true}, {"prev", 0, false, true}};
  // The cases form one walk, each starting where the last ended: 0, 1, 2, 2, 1, 0, 0. The repeated
  // entries press a button at its end.
  for (auto& c : cases) {
    if (std::string(c.button) == "next")
      main_->getReadNext();
    else
      main_->getReadPrev();
    EXPECT_EQ(main_->readIndex, c.index) << c.button;
    EXPECT_EQ(prev_->activeSelf(), c.prev) << c.button << " to " << c.index;
    EXPECT_EQ(next_->activeSelf(), c.next) << c.button << " to " << c.index;
    EXPECT_EQ(picture_->sprite, itemSprite(c.index));
  }
}

TEST_F(ReadPageTest, PlayRestartsTheCurrentClip) {
  openItem(1);
  main_->startPlayAudio(main_->readAd);
  step(30);
  // The fixture adds no AudioSource, so the page must have got its own by the time a clip is
  // played.
  auto* a = page_->getComponent<engine::AudioSource>();
  ASSERT_TRUE(a);
  EXPECT_GT(a->time(), 0.3);
  main_->getReadNext();
  // No step lies between this call and the checks, so a time near 0 proves a restart; the earlier
  // clip had passed 0.3.
  main_->startPlayAudio(main_->readAd);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_LT(a->time(), 0.01);
  EXPECT_EQ(a->clip, list_->child(2)->getComponent<readWrite::read::saveSound>()->zmSound);
}

TEST_F(ReadPageTest, WriteHalfStepsThroughPicturesAndClearsTheDrawing) {
  struct Case {
    const char* button;
    int index;
  } cases[] = {{"prev", 0}, {"next", 1}, {"next", 2}, {"next", 2}, {"prev", 1}};
  for (auto& c : cases) {
    // New strokes before every press, so a press that cannot move, such as prev at 0 or the second
    // next at 2, must clear the drawing too.
    draw(2);
    step(1);
    if (std::string(c.button) == "next")
      main_->getWriteNext();
    else
      main_->getWritePrev();
    step(1);
    EXPECT_EQ(strokes_->childCount(), 0u) << c.button;
    EXPECT_EQ(main_->writeIndex, c.index) << c.button;
    // Leaves out just the first case, prev at index 0, where no move has yet chosen a picture to
    // compare.
    if (c.index > 0 || std::string(c.button) == "next") {
      EXPECT_EQ(shown_->getComponent<engine::SpriteRenderer>()->sprite,
                pictures_->child(static_cast<size_t>(c.index))->getComponent<engine::SpriteRenderer>()->sprite);
    }
  }
}

TEST_F(ReadPageTest, TabsShowOneHalf) {
  struct Case {
    int type;
    bool read, write;
  } cases[] = {{1, false, true}, {0, true, false}, {7, true, false}};
  // Type 1 comes first so that 0 has a change to undo. 7 shows that a number other than 1 gives
  // the read half.
  for (auto& c : cases) {
    main_->toggleReadAndWrite(c.type);
    EXPECT_EQ(page_->find("duyidu")->activeSelf(), c.read) << c.type;
    EXPECT_EQ(page_->find("xieyixie")->activeSelf(), c.write) << c.type;
  }
}

}  // namespace pinyin::test

namespace pinyin::test {

// The two page packages as built: every runner letter on both halves.
class ReadWritePackageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The packages must lie in the data directory before boot. Overwriting lets the copy succeed
    // where a file of that name is already there.
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* p : {"duyidu", "xieyixie"})
      for (std::string f : {std::string(p) + ".tesmo", std::string(p) + "Ver.conf"})
        std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
  }
  void open(const std::string& page) {
    loadingMain::instance->loadScenseSyncByName(page, "", true, page);
    // Loading takes many frames, so this waits for both the scene's name and its readMain, up to
    // 2000 steps. The asserts after it then tell which of the two did not come.
    for (int i = 0; i < 2000 && !(scene() == page && readWrite::readMain::instance); ++i) step(1);
    ASSERT_EQ(scene(), page);
    ASSERT_TRUE(readWrite::readMain::instance);
    step(2);
  }
  readWrite::readMain& page() { return *readWrite::readMain::instance; }
};

TEST_F(ReadWritePackageTest, EveryLetterHasItsPictureSoundAndWritingPicture) {
  open("duyidu");
  EXPECT_TRUE(find("page/duyidu")->activeSelf());
  EXPECT_FALSE(find("page/xieyixie")->activeSelf());
  // The letters of the six runner groups.
  const int letters = 6 + 23 + 9 + 5 + 4 + 16;
  // The sum is 63. Both counts must match it because the loop below reads the two lists with the
  // same index.
  ASSERT_EQ(page().readCount(), letters);
  ASSERT_EQ(page().writeCount(), letters);
  auto* popup = page().readPanel.get();
  // The picture here is an Image, while ReadPageTest uses a SpriteRenderer, so the read half has
  // to work with either kind.
  auto* picture = find("page/duyidu/readPanel/bg/card/frame/picture")->getComponent<engine::Image>();
  for (int i = 0; i < letters; ++i) {
    engine::SceneObject* item = page().readListParent->child(static_cast<size_t>(i));
    auto* s = item->getComponent<readWrite::read::saveSound>();
    ASSERT_TRUE(s) << item->name();
    ASSERT_TRUE(s->zmSound) << item->name();
    EXPECT_GT(s->zmSound->length, 0.1) << item->name();
    // The same name at the same index keeps a letter's writing picture in line with its reading
    // entry.
    EXPECT_EQ(page().writeListParent->child(static_cast<size_t>(i))->name(), item->name());
    s->onButnClick();
    EXPECT_TRUE(popup->activeSelf());
    // Checked first, since two missing sprites would otherwise compare as equal.
    ASSERT_TRUE(picture->sprite) << item->name();
    EXPECT_EQ(picture->sprite, item->getComponent<engine::Image>()->sprite);
    EXPECT_EQ(page().prevButton->activeSelf(), i > 0);
    EXPECT_EQ(page().nextButton->activeSelf(), i + 1 < letters);
  }
  // Clicks the real tab button instead of calling toggleReadAndWrite, so the button's wiring in
  // the package is tested as well.
  find("tabs/writeTab")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_TRUE(find("page/xieyixie")->activeSelf());
  auto* shown = page().writeRenderZm->getComponent<engine::SpriteRenderer>();
  // Starts at 1 because the write half stands on letter 0 before the first press; after press i it
  // must show letter i.
  for (int i = 1; i < letters; ++i) {
    page().getWriteNext();
    ASSERT_TRUE(shown->sprite);
    EXPECT_EQ(shown->sprite,
              page().writeListParent->child(static_cast<size_t>(i))->getComponent<engine::SpriteRenderer>()->sprite);
  }
}

TEST_F(ReadWritePackageTest, TheWritePageOpensOnTheWriteHalf) {
  open("xieyixie");
  EXPECT_FALSE(find("page/duyidu")->activeSelf());
  EXPECT_TRUE(find("page/xieyixie")->activeSelf());
  // The first writing picture must be in place on opening, with no button pressed.
  EXPECT_EQ(page().writeRenderZm->getComponent<engine::SpriteRenderer>()->sprite,
            page().writeListParent->child(0)->getComponent<engine::SpriteRenderer>()->sprite);
}

}  // namespace pinyin::test
