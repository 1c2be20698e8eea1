// The read page's letter strip snapping onto its cells and the loudness meter's frame, on objects
// of the running app.
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "content/readDown.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "games/readWrite/main.h"
#include "games/readWrite/read/microCallback.h"
#include "games/readWrite/readMain.h"
#include "games/readWrite/write/writePad.h"
#include "lessonkit/StrokeGuide.h"
#include "lessonkit/microContrl.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// The expected times are (level - 30) / 100 with a floor of 0: 80 gives 0.5, 55.5 gives 0.255, and
// 12.5 gives 0 rather than a negative time. Text that is no number, including the empty string and
// "nan", gives no time at all.
TEST(ReadWriteMeter, MeterTimeOfALevelReport) {
  struct Case {
    const char* report;
    std::optional<double> t;
  } cases[] = {{"0", 0.0},      {"30", 0.0},           {"12.5", 0.0},      {"80", 0.5},          {"130", 1.0},
               {"55.5", 0.255}, {"abc", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}};
  for (auto& c : cases) {
    auto t = readWrite::read::meterTime(c.report);
    // Both sides must agree on having a value before either is dereferenced below.
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.report;
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-9) << c.report;
    }
  }
}

// Every start lands exactly on the nearest multiple of the cell, from either side, in steps of at
// most 10.
TEST(ReadWriteStrip, SnappingLandsOnACellBoundary) {
  // 195 and 205 lie either side of the halfway point 200, so one returns to 0 and the other goes
  // on to 400. 803 is nearer to its cell than a full step, so its step must shorten to 3 instead
  // of passing 800.
  struct Case {
    float from, to;
  } cases[] = {{0, 0},     {10, 0},      {-10, 0},   {195, 0},       {-195, 0},
               {205, 400}, {-205, -400}, {390, 400}, {-1190, -1200}, {803, 800}};
  for (auto& c : cases) {
    float x = c.from;
    int steps = 0;
    // A step that returns its input means rest. The longest way here is 195, which takes 20 steps
    // of at most 10, so reaching the limit of 100 means the strip never settles.
    for (; steps < 100; ++steps) {
      float n = readWrite::snapStep(x, 400, 10);
      EXPECT_LE(std::fabs(n - x), 10.0f);
      if (n == x) break;
      x = n;
    }
    // The comparison is exact on purpose: the last step has to land on the multiple itself, since
    // a small remainder would leave the strip moving or slightly off its cell.
    EXPECT_EQ(x, c.to) << c.from;
    EXPECT_EQ(readWrite::snapStep(x, 400, 10), x) << "stays put at " << x;
  }
}

class ReadWriteTest : public AppFixture {};

// A strip of ten cards of 400 in a view of 1600: four whole cards show.
struct StripFixture {
  engine::SceneObject* content;
  readWrite::main* strip;
};

// The component goes on last, when the path zmScroll/Viewport/Content, the cards and the start
// position are already in place. The height of 30 is there so that a test can see that snapping
// changes x alone.
StripFixture makeStrip(engine::World& world, float startX) {
  auto* strip = world.createObject("strip");
  auto* view = world.createObject("Viewport", world.createObject("zmScroll", strip));
  view->transform().setSizeDelta({1600, 400});
  auto* content = world.createObject("Content", view);
  for (int i = 0; i < 10; ++i) world.createObject("zm" + std::to_string(i), content);
  content->transform().setLocalPosition({startX, 30, 0});
  return {content, strip->addComponent<readWrite::main>()};
}

TEST_F(ReadWriteTest, StripWaitsHalfASecondAfterTheDrag) {
  boot();
  step(2);
  // -215 is 185 from -400 and 215 from 0, so the nearest cell lies further along and not back at
  // the start.
  auto [content, m] = makeStrip(world(), -215);
  step(1);
  m->onBeginDrag({});
  step(40);
  EXPECT_EQ(content->transform().localPosition().x, -215);  // no snapping during a drag
  m->onEndDrag({});
  step(20);  // under half a second
  EXPECT_EQ(content->transform().localPosition().x, -215);
  // These frames cover both what is left of the wait and the slide of 185 to the cell.
  step(60);
  EXPECT_EQ(content->transform().localPosition().x, -400);
  EXPECT_EQ(content->transform().localPosition().y, 30);
}

// However far a drag goes, the strip comes to rest on whole cards with the view full: from the
// first four cards to the last four (x = -2400).
TEST_F(ReadWriteTest, StripRestsOnWholeCardsWithinItsEnds) {
  boot();
  step(2);
  // The ends follow from the sizes: ten cards take 4000, the view shows 1600, so x stays between
  // -2400 and 0. 900 and -9000 go past an end and are held there; -290 is past halfway and goes on
  // to -400, while -150 goes back to 0.
  struct Case {
    float dragX, rest;
  } cases[] = {{900, 0}, {-150, 0}, {-290, -400}, {-1900, -2000}, {-2300, -2400}, {-9000, -2400}};
  for (auto& c : cases) {
    auto [content, m] = makeStrip(world(), 0);
    step(1);
    // One event carries the whole distance of the drag, so the strip may be far outside its ends
    // when it is let go.
    engine::PointerEvent e;
    e.delta = {c.dragX, 0};
    m->onBeginDrag(e);
    m->onDrag(e);
    m->onEndDrag(e);
    step(120);
    float x = content->transform().localPosition().x;
    EXPECT_EQ(x, c.rest) << c.dragX;
    // fmod keeps the sign of its first argument, so -400 gives -0, which still compares equal to
    // 0.
    EXPECT_EQ(std::fmod(x, 400.0f), 0.0f) << c.dragX;
    // Each case starts from a strip of its own at 0. The position has to be read before this,
    // because the content hangs below the destroyed object.
    world().destroy(&m->object());
    step(1);
  }
}

using Line = std::vector<engine::Vec2>;

// The line is taken by value, so the caller's points stay where they are.
Line moved(Line l, engine::Vec2 d) {
  for (auto& p : l) p = p + d;
  return l;
}

// The strokes of "a" then "i" (a stroke and a dot) as the write half places them, checked with
// lines a finger could draw.
TEST_F(ReadWriteTest, AStrokeIsCheckedAgainstItsGuide) {
  boot();
  step(2);
  std::vector<StrokeGuide> guides;
  // The order of loading fixes the indices used below: strokes 0 and 1 belong to "a", 2 and 3 to
  // "i".
  for (const char* l : {"a", "i"}) guides.push_back(*StrokeGuide::load(world().resources(), l));
  float unit = 0;
  auto strokes = readWrite::write::placeLetters(guides, {0, -0.4f}, {12, 6}, &unit);
  ASSERT_EQ(strokes.size(), 4u);
  // The tolerance grows with the size at which the letters were placed, and the faulty lines below
  // are measured in it, so the cases hold for another writing area too.
  const float tol = 0.3f * unit;
  const Line round = strokes[0], stem = strokes[2], dot = strokes[3];
  ASSERT_LE(dot.size(), 2u);
  // Backwards has the same points as the guide, so only their order can tell it apart. Half keeps
  // to the guide throughout but stops short of its end.
  Line backwards(round.rbegin(), round.rend()), half(round.begin(), round.begin() + round.size() / 2);
  Line wobbly = round;
  // Points go up and down in turn by 0.6 of the tolerance, so each one stays within reach of the
  // guide although neighbours are moved 1.2 tolerances apart.
  for (size_t i = 0; i < wobbly.size(); ++i) wobbly[i].y += (i % 2 ? 0.6f : -0.6f) * tol;
  Line sparse;  // a fast finger: every third point
  for (size_t i = 0; i < round.size(); i += 3) sparse.push_back(round[i]);
  // The end is added because every third point may miss it: of 9 points the loop takes 0, 3 and 6.
  // With 10 points the last one is simply there twice, which must do no harm.
  sparse.push_back(round.back());
  Line scribble = stem;
  // A single point three tolerances to the side goes in ahead of stem[2], after which the line
  // returns to the stem. Everything else fits the guide, so this one stray point has to be enough
  // to fail it.
  scribble.insert(scribble.begin() + 2, stem[2] + engine::Vec2{3 * tol, 0});
  // Accepted lines stay within 0.6 of the tolerance and rejected offsets are at least twice the
  // tolerance, so no case depends on the exact edge. A guide of one or two points counts as a dot,
  // where a tap of a single point is enough but a line leading away is not.
  struct Case {
    const char* what;
    Line drawn, guide;
    bool right;
  } cases[] = {
      {"the stroke itself", round, round, true},
      {"a wobbly hand", wobbly, round, true},
      {"a fast finger", sparse, round, true},
      {"the other way round", backwards, round, false},
      {"half of it", half, round, false},
      {"beside it", moved(round, {2 * tol, 0}), round, false},
      {"another stroke", stem, round, false},
      {"a stroke with a scribble", scribble, stem, false},
      {"nothing", {}, stem, false},
      {"a tap on the dot", {dot[0]}, dot, true},
      {"a tap beside the dot", {dot[0] + engine::Vec2{2 * tol, 0}}, dot, false},
      {"a line through the dot", {dot[0], dot[0] + engine::Vec2{0, -3 * tol}}, dot, false},
  };
  for (auto& c : cases) EXPECT_EQ(readWrite::write::followsStroke(c.drawn, c.guide, tol), c.right) << c.what;
}

TEST_F(ReadWriteTest, MeterStandsAtTheReportedLevel) {
  boot();
  step(2);
  auto* holder = world().createObject("meter");
  auto* meter = world().createObject("map", holder);
  auto* anim = meter->addComponent<engine::Animator>();
  engine::AnimatorController c;
  c.states.push_back({});
  c.states.back().name = "level";
  // Normalized time is a share of the state's length: 0.25 is half a second into these two
  // seconds.
  c.states.back().length = 2;
  anim->setController(c);
  auto* cb = holder->addComponent<readWrite::read::microCallback>();
  step(2);
  EXPECT_TRUE(log_->contains("invoke"));
  // The rows run on one meter, so their order matters: "abc" keeps the 0.5 left by "80", and the
  // empty report keeps the 1 left by "130".
  struct Case {
    const char* report;
    double t;
  } cases[] = {{"80", 0.5}, {"abc", 0.5}, {"30", 0}, {"130", 1}, {"", 1}, {"55", 0.25}};
  for (auto& k : cases) {
    // The message must find its receiver even when the report can't be read; such a report is
    // taken and then leaves the frame alone.
    EXPECT_TRUE(world().sendMessage(*holder, "voiceChange", std::string(k.report)));
    step(3);  // frozen: the frame stays
    EXPECT_NEAR(anim->normalizedTime(), k.t, 1e-6) << k.report;
  }
  (void)cb;
}

// The meter opened the microphone first; a read-aloud borrows it (the meter shows its reports) and
// gives it back, so the meter follows the level again and the host recorder keeps running until
// the meter goes away.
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
  // Reports come in through the host's message to mySdk here, not straight to the meter's object,
  // so the passing on to the meter and the recorder is tested as well. The frame gives the message
  // time to arrive.
  auto level = [&](const char* report) {
    host_->send("mySdk", "voiceCallback", report);
    step(1);
  };
  level("80");
  EXPECT_NEAR(anim->normalizedTime(), 0.5, 1e-6);

  auto* mic = microContrl::instance.get();
  ASSERT_TRUE(mic);
  // The click alone is not taken as the start: recording is expected once the host has also sent
  // TostarRecoder and a frame has passed.
  readAloud->onBtnClick();
  host_->send("Micro", "TostarRecoder");
  step(1);
  ASSERT_TRUE(mic->isRecording);
  // The 80 sent earlier came before the recording and must not be in the count, which leaves six.
  // The meter shows the latest report and no average: 78 gives (78 - 30) / 100 = 0.48.
  for (const char* r : {"72", "75", "80", "66", "75", "78"}) level(r);
  EXPECT_EQ(mic->Micro_num, 6);                     // the read-aloud hears the reports while it listens
  EXPECT_NEAR(anim->normalizedTime(), 0.48, 1e-6);  // and the meter shows them meanwhile
  // Forgetting the earlier calls makes the two pause checks below speak only of what happens from
  // here on.
  host_->clearCalls();
  // Nothing stops the recording by hand; it has to end by itself within this time.
  advance(5.2);
  ASSERT_FALSE(mic->isRecording);
  EXPECT_TRUE(log_->contains("录音停止"));
  EXPECT_FALSE(host_->called("androidRecorderPause"));  // the meter still holds the microphone

  // The two levels lie at opposite ends of the scale, so a meter stuck at its last frame fails at
  // least one of them.
  level("130");
  EXPECT_NEAR(anim->normalizedTime(), 1.0, 1e-6);
  level("30");
  EXPECT_NEAR(anim->normalizedTime(), 0.0, 1e-6);
  // The count is back at 0 after the recording, and the two reports since then have not raised it.
  EXPECT_EQ(mic->Micro_num, 0);

  // With the read-aloud finished the meter is the last holder, so its going away is what pauses
  // the host recorder.
  world().destroy(holder);
  step(1);
  EXPECT_TRUE(host_->called("androidRecorderPause"));
}

}  // namespace pinyin::test

namespace pinyin::test {

// A page of three letters on each half, built on the running app's world.
class ReadPageTest : public AppFixture {
 protected:
  // The page is built by hand with plain objects, so these tests need no package. The sprites and
  // clips are empty, but each item has its own, which lets a test tell by pointer which letter is
  // shown or played.
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    page_ = world().createObject("page");
    auto* readHalf = world().createObject("duyidu", page_);
    auto* writeHalf = world().createObject("xieyixie", page_);
    list_ = world().createObject("list", readHalf);
    for (int i = 0; i < 3; ++i) {
      auto* item = world().createObject("zm" + std::to_string(i), list_);
      item->addComponent<engine::SpriteRenderer>()->sprite = std::make_shared<engine::Sprite>();
      auto* s = item->addComponent<readWrite::read::saveSound>();
      s->zmSound = std::make_shared<engine::AudioClip>();
      // Three seconds keep the clip playing through the half second or so that the replay test
      // lets pass.
      s->zmSound->length = 3;
    }
    popup_ = world().createObject("popup", readHalf);
    engine::SceneObject* o = popup_;
    // The picture sits four levels below the popup, as deep as bg/card/frame/picture in the built
    // page.
    for (int i = 0; i < 4; ++i) o = world().createObject("layer", o);
    picture_ = o->addComponent<engine::SpriteRenderer>();
    // The popup starts hidden, so that a test can see it being opened.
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
    // The links are filled in after the component is added but before the next frame runs.
    main_ = page_->addComponent<readWrite::readMain>();
    main_->readListParent = list_;
    main_->readPanel = popup_;
    main_->prevButton = prev_;
    main_->nextButton = next_;
    main_->writeListParent = pictures_;
    main_->writeRenderZm = shown_;
    main_->drawLIstParent = strokes_;
    step(1);
  }
  // Opening goes through the item's own click handler, so the way from the item to the page's
  // index and popup is part of what is tested.
  void openItem(int i) {
    list_->child(static_cast<size_t>(i))->getComponent<readWrite::read::saveSound>()->onButnClick();
  }
  std::shared_ptr<engine::Sprite> itemSprite(int i) {
    return list_->child(static_cast<size_t>(i))->getComponent<engine::SpriteRenderer>()->sprite;
  }
  // The strokes are bare objects without a line, so clearing must go by what hangs below the
  // parent.
  void draw(int n) {
    for (int i = 0; i < n; ++i) world().createObject("stroke", strokes_);
  }
  engine::SceneObject *page_, *list_, *popup_, *prev_, *next_, *pictures_, *shown_, *strokes_;
  engine::SpriteRenderer* picture_;
  readWrite::readMain* main_;
};

TEST_F(ReadPageTest, OpeningALetterShowsItsPictureAndTheButtonsAtTheEnds) {
  // The popup stays open from one row to the next, so picking another letter must also refresh a
  // popup that is already showing.
  struct Case {
    int item;
    bool prev, next;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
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
  // The clip has to move along with the picture, since playback is given readAd.
  EXPECT_EQ(main_->readAd, list_->child(0)->getComponent<readWrite::read::saveSound>()->zmSound);
  main_->getReadPrev();
  EXPECT_EQ(main_->readIndex, 0);
  // From 0 the first two presses reach 2; the third has nowhere to go and must neither wrap round
  // nor leave the list.
  main_->getReadNext();
  main_->getReadNext();
  main_->getReadNext();
  EXPECT_EQ(main_->readIndex, 2);
  EXPECT_EQ(picture_->sprite, itemSprite(2));
}

// After every move the buttons show for where the popup now is.
TEST_F(ReadPageTest, PrevAndNextFollowEveryMove) {
  openItem(0);
  // Each row starts where the one before ended. The third and the last row press against an end,
  // and must leave index, buttons and picture as they were.
  struct Case {
    const char* button;
    int index;
    bool prev, next;
  } cases[] = {{"next", 1, true, true}, {"next", 2, true, false}, {"next", 2, true, false},
               {"prev", 1, true, true}, {"prev", 0, false, true}, {"prev", 0, false, true}};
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
  // The clip has to be well under way, or the check for a restart below would prove nothing.
  step(30);
  auto* a = page_->getComponent<engine::AudioSource>();
  ASSERT_TRUE(a);
  EXPECT_GT(a->time(), 0.3);
  // Moving on changes readAd, so the second play must swap the clip and also begin at its start,
  // though the same source was in the middle of another one.
  main_->getReadNext();
  main_->startPlayAudio(main_->readAd);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_LT(a->time(), 0.01);
  EXPECT_EQ(a->clip, list_->child(2)->getComponent<readWrite::read::saveSound>()->zmSound);
}

TEST_F(ReadPageTest, WriteHalfStepsThroughPicturesAndClearsTheDrawing) {
  // The first row presses prev at the start and the fourth presses next at the end. Neither
  // changes the index, yet the drawing must be cleared all the same.
  struct Case {
    const char* button;
    int index;
  } cases[] = {{"prev", 0}, {"next", 1}, {"next", 2}, {"next", 2}, {"prev", 1}};
  for (auto& c : cases) {
    draw(2);
    step(1);
    if (std::string(c.button) == "next")
      main_->getWriteNext();
    else
      main_->getWritePrev();
    step(1);
    EXPECT_EQ(strokes_->childCount(), 0u) << c.button;
    EXPECT_EQ(main_->writeIndex, c.index) << c.button;
    // The first row makes no move, so the picture is compared only from the first next onwards.
    if (c.index > 0 || std::string(c.button) == "next") {
      EXPECT_EQ(shown_->getComponent<engine::SpriteRenderer>()->sprite,
                pictures_->child(static_cast<size_t>(c.index))->getComponent<engine::SpriteRenderer>()->sprite);
    }
  }
}

TEST_F(ReadPageTest, TabsShowOneHalf) {
  // Only 1 brings up the write half; 0 and an unknown number such as 7 bring up the read half.
  struct Case {
    int type;
    bool read, write;
  } cases[] = {{1, false, true}, {0, true, false}, {7, true, false}};
  for (auto& c : cases) {
    main_->toggleReadAndWrite(c.type);
    EXPECT_EQ(page_->find("duyidu")->activeSelf(), c.read) << c.type;
    EXPECT_EQ(page_->find("xieyixie")->activeSelf(), c.write) << c.type;
  }
}

}  // namespace pinyin::test

namespace pinyin::test {

// The page package as built: every runner letter on both halves of its one scene.
class ReadWritePackageTest : public AppFixture {
 protected:
  // The package and its version file must be in the data folder before the app boots. The loader's
  // instance is checked here because open goes through it.
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (std::string f : {"duyidu.tesmo", "duyiduVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
  }
  // openedPage is static and outlives the fixture, so a page left in it would carry over into the
  // next test.
  void TearDown() override {
    readDown::openedPage.clear();
    AppFixture::TearDown();
  }
  // Opens the page as its map button does: the write page is the write half of the same scene.
  void open(const std::string& page) {
    // The page is set before the load because both pages use the scene duyidu, and this value is
    // what tells the scene which half to open on.
    readDown::openedPage = page;
    loadingMain::instance->loadScenseSyncByName("duyidu", "", true, readDown::packageOf(page));
    // Loading takes an unknown number of frames, and the scene's name alone is not enough: the
    // page's component must exist too. The limit turns a load that never ends into a failed check.
    for (int i = 0; i < 2000 && !(scene() == "duyidu" && readWrite::readMain::instance); ++i) step(1);
    ASSERT_EQ(scene(), "duyidu");
    ASSERT_TRUE(readWrite::readMain::instance);
    step(2);
  }
  readWrite::readMain& page() { return *readWrite::readMain::instance; }
  readWrite::write::writePad& pad() { return *find("page/xieyixie")->getComponent<readWrite::write::writePad>(); }
  // A finger drawing through world points, a frame for each.
  void drawLine(const Line& points) {
    // Points are turned into screen positions by the main camera, so the stroke takes the same way
    // in as a real pointer.
    auto* cam = engine::Camera::main(world());
    auto screen = [&](engine::Vec2 p) { return cam->worldToScreenPoint({p.x, p.y, 0}).xy(); };
    for (engine::Vec2 p : points) {
      // A frame runs after each point because the input holds one position at a time; without it
      // only the last point would be seen.
      world().input().setPointer(screen(p), true);
      step(1);
    }
    // The finger lifts at the last point, so the release adds no stray piece to the line before it
    // is judged.
    world().input().setPointer(screen(points.back()), false);
    step(2);
  }
  // Each character of the key is a letter of its own, so "zh" loads two guides, and n counts on
  // through the strokes of both. The centre and size are those of the drawn picture, which makes
  // the result comparable with it.
  Line strokeOf(const std::string& key, size_t n) {
    std::vector<StrokeGuide> guides;
    for (char c : key) guides.push_back(*StrokeGuide::load(world().resources(), std::string(1, c)));
    return readWrite::write::placeLetters(guides, {0, -0.4f}, {12, 6}).at(n);
  }
};

TEST_F(ReadWritePackageTest, EveryLetterHasItsPictureSoundAndWritingPicture) {
  open("duyidu");
  EXPECT_TRUE(find("page/duyidu")->activeSelf());
  EXPECT_FALSE(find("page/xieyixie")->activeSelf());
  // The letters of the six runner groups.
  const int letters = 6 + 23 + 9 + 5 + 4 + 16;
  // There are 63 letters. Both halves must hold them all, because the loops below use one index
  // for the two lists.
  ASSERT_EQ(page().readCount(), letters);
  ASSERT_EQ(page().writeCount(), letters);
  auto* popup = page().readPanel.get();
  auto* picture = find("page/duyidu/readPanel/bg/card/frame/picture")->getComponent<engine::Image>();
  for (int i = 0; i < letters; ++i) {
    engine::SceneObject* item = page().readListParent->child(static_cast<size_t>(i));
    auto* s = item->getComponent<readWrite::read::saveSound>();
    ASSERT_TRUE(s) << item->name();
    ASSERT_TRUE(s->zmSound) << item->name();
    EXPECT_GT(s->zmSound->length, 0.1) << item->name();
    // Equal names at equal places mean that an index stands for the same letter on both halves.
    EXPECT_EQ(page().writeListParent->child(static_cast<size_t>(i))->name(), item->name());
    s->onButnClick();
    EXPECT_TRUE(popup->activeSelf());
    ASSERT_TRUE(picture->sprite) << item->name();
    EXPECT_EQ(picture->sprite, item->getComponent<engine::Image>()->sprite);
    EXPECT_EQ(page().prevButton->activeSelf(), i > 0);
    EXPECT_EQ(page().nextButton->activeSelf(), i + 1 < letters);
  }
  find("tabs/writeTab")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_TRUE(find("page/xieyixie")->activeSelf());
  auto* shown = page().writeRenderZm->getComponent<engine::SpriteRenderer>();
  // The write half is at 0 when it first shows, so starting at 1 with one press a round keeps i
  // equal to the page's index.
  for (int i = 1; i < letters; ++i) {
    page().getWriteNext();
    ASSERT_TRUE(shown->sprite);
    EXPECT_EQ(shown->sprite,
              page().writeListParent->child(static_cast<size_t>(i))->getComponent<engine::SpriteRenderer>()->sprite);
    // The guide the child follows lies on the letter drawn in the picture.
    std::string key = page().writeListParent->child(static_cast<size_t>(i))->name().substr(3);
    // The key is the object's name without its first three characters: "zm_e" gives "e".
    EXPECT_EQ(pad().letter(), key);
    std::ifstream svg(std::string(PINYIN_ASSETS_DIR) + "/packages/duyidu/art/readwrite/write_" + key + ".svg");
    std::stringstream text;
    text << svg.rdbuf();
    std::string body = text.str();
    // Each match is one stroke, taken in the order of the file, which has to be the order of the
    // guide's strokes.
    std::regex polyline("<polyline points=\"([^\"]+)\"");
    size_t n = 0;
    for (std::sregex_iterator it(body.begin(), body.end(), polyline), end; it != end; ++it, ++n) {
      // The stroke must exist before strokeOf asks for it, as its at(n) throws past the end.
      ASSERT_LT(n, static_cast<size_t>(pad().strokeCount())) << key;
      Line guide = strokeOf(key, n);
      std::stringstream pts((*it)[1].str());
      std::string pt;
      for (size_t k = 0; pts >> pt; ++k) {
        // A point is written "x,y": stof stops at the comma for x, and y is read from just after
        // it.
        float px = std::stof(pt), py = std::stof(pt.substr(pt.find(',') + 1));
        ASSERT_LT(k, guide.size()) << key;
        // The picture is 1200 x 600 pixels, 100 to a world unit, centred at (0, -0.4).
        EXPECT_NEAR((px - 600) / 100, guide[k].x, 0.02) << key << " stroke " << n;
        // Pixels count downwards and the world upwards, hence 300 - py: pixel (700, 200) becomes
        // (1, 0.6). The margin of 0.02 is two pixels.
        EXPECT_NEAR((300 - py) / 100 - 0.4f, guide[k].y, 0.02) << key << " stroke " << n;
      }
    }
    // This finds strokes that the guide has and the picture lacks, and also a picture that could
    // not be read, which gives n = 0.
    EXPECT_EQ(n, static_cast<size_t>(pad().strokeCount())) << key;
  }
}

TEST_F(ReadWritePackageTest, TheWritePageOpensOnTheWriteHalf) {
  open("xieyixie");
  EXPECT_FALSE(find("page/duyidu")->activeSelf());
  EXPECT_TRUE(find("page/xieyixie")->activeSelf());
  // The first picture must be there on opening, before a button is pressed.
  EXPECT_EQ(page().writeRenderZm->getComponent<engine::SpriteRenderer>()->sprite,
            page().writeListParent->child(0)->getComponent<engine::SpriteRenderer>()->sprite);
}

// "a" written with a finger: a stroke the wrong way goes away, right ones stay as ink and move
// the red dot on; the last one shows the letter is right. Wiping starts it again.
TEST_F(ReadWritePackageTest, ALetterIsWrittenAlongItsGuide) {
  open("xieyixie");
  ASSERT_EQ(pad().letter(), "a");
  ASSERT_EQ(pad().strokeCount(), 2);
  auto* strokes = find("page/xieyixie/strokes");
  auto* done = find("page/xieyixie/ui/done");
  // The dot is looked up anew each time, since the guide's objects change with every finished
  // stroke. Once the letter is complete the guide is empty, so this can't be called again until
  // the letter is wiped.
  auto startDot = [&] { return find("page/xieyixie/guide/p0")->transform().position().xy(); };
  Line first = strokeOf("a", 0), second = strokeOf("a", 1);
  EXPECT_EQ(startDot(), first[0]);

  drawLine(Line(first.rbegin(), first.rend()));
  EXPECT_EQ(strokes->childCount(), 0u);
  EXPECT_EQ(pad().written(), 0);
  EXPECT_TRUE(log_->contains("再写一次: a 第1笔"));

  drawLine(first);
  EXPECT_EQ(strokes->childCount(), 1u);
  EXPECT_EQ(pad().written(), 1);
  EXPECT_EQ(startDot(), second[0]);
  EXPECT_FALSE(done->activeSelf());
  drawLine(second);
  EXPECT_EQ(pad().written(), 2);
  EXPECT_TRUE(done->activeSelf());
  EXPECT_TRUE(log_->contains("写对啦: a"));
  EXPECT_EQ(find("page/xieyixie/guide")->childCount(), 0u);
  auto* ink = strokes->child(1)->getComponent<engine::LineRenderer>();
  // Drawing ran one frame per point, so the ink must have kept at least that many.
  EXPECT_GE(ink->positionCount(), static_cast<int>(second.size()));

  find("page/xieyixie/ui/clear")->getComponent<engine::Button>()->click();
  step(2);
  EXPECT_EQ(strokes->childCount(), 0u);
  EXPECT_EQ(pad().written(), 0);
  EXPECT_FALSE(done->activeSelf());
  EXPECT_EQ(startDot(), first[0]);
  page().getWriteNext();
  step(1);
  EXPECT_EQ(pad().letter(), "o");
  EXPECT_EQ(startDot(), strokeOf("o", 0)[0]);
}

// The popup's close button ends a recording: no answer comes, the microphone panel goes away.
TEST_F(ReadWritePackageTest, CloseCancelsARecording) {
  open("duyidu");
  find("page/duyidu/zmList/zmScroll/Viewport/Content/zm_e")->getComponent<engine::Button>()->click();
  step(1);
  find("page/duyidu/readPanel/bg/card/micro")->getComponent<engine::Button>()->click();
  host_->send("Micro", "TostarRecoder");
  step(2);
  auto* mic = microContrl::instance.get();
  ASSERT_TRUE(mic && mic->isRecording);
  EXPECT_TRUE(find("Micro/Mkf")->activeSelf());
  // The popup is closed while the recording is still running.
  find("page/duyidu/readPanel/bg/card/top/close")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_FALSE(mic->isRecording);
  EXPECT_FALSE(find("Micro/Mkf")->activeSelf());
  EXPECT_FALSE(find("page/duyidu/readPanel")->activeSelf());
  // Six seconds is longer than a recording lasts by itself, so an answer that was only delayed
  // would have appeared by now.
  advance(6);
  EXPECT_FALSE(find("Micro/Micro_no")->activeSelf());
  EXPECT_FALSE(find("Micro/Micro_yes")->activeSelf());
}

}  // namespace pinyin::test
