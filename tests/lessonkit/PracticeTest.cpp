// Tracing practice: the letter grid unlocking by played lessons, one letter window at a time,
// narrated letters closing after their last stroke, tabs; the write-it step; the drawing board.
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/bihuamiaohong.h"
#include "lessonkit/drawController.h"
#include "lessonkit/huaxian.h"
#include "lessonkit/xieyixie.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using namespace pinyin::bihuamiaohong;

class PracticeTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  static std::shared_ptr<engine::AudioClip> clip(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->length = seconds;
    return c;
  }
  // "Audio" with one narration per entry of lengths, "position" with one group per stroke.
  void strokesAndNarration(engine::SceneObject* parent, int strokes, std::vector<double> lengths) {
    auto* audio = world().createObject("Audio", parent);
    for (double l : lengths) {
      auto* a = world().createObject("n", audio)->addComponent<engine::AudioSource>();
      a->playOnAwake = false;
      a->setClip(clip(l));
    }
    auto* pos = world().createObject("position", parent);
    for (int s = 0; s < strokes; ++s) world().createObject("g", pos);
  }

  // The grid with entries named keys, the letter window and one template per entry.
  void page(const std::vector<std::string>& keys, int strokes = 1, std::vector<double> narration = {0.5}) {
    auto* root = world().createObject("page");
    root->setActive(false);
    auto* grid = world().createObject("grid", root);
    btn = grid->addComponent<Btn>();
    btn->close = world().createObject("close", root);
    btn->Tip = world().createObject("tip", root);
    auto* win = world().createObject("window", root);
    game = win->addComponent<Game>();
    frame = world().createObject("frame", win);
    game->gameWindow = world().createObject("letter", win);
    for (auto& k : keys) {
      auto* entry = world().createObject(k, grid);
      world().createObject("locked", entry)->addComponent<engine::Button>();
      world().createObject("open", entry)->addComponent<engine::Button>();
      btn->Button.emplace_back(entry);
      auto* t = world().createObject("zimu_" + k, root);
      t->setActive(false);
      t->addComponent<Event>();
      strokesAndNarration(t, strokes, narration);
      game->zimuPerfabAll.emplace_back(t);
    }
    root->setActive(true);
    step(1);
  }
  std::vector<std::string> open() {
    std::vector<std::string> out;
    for (auto& e : btn->Button)
      if (e->child(1)->activeSelf()) out.push_back(e->name());
    return out;
  }
  engine::Button* face(size_t i) { return btn->Button[i]->child(1)->getComponent<engine::Button>(); }
  Btn* btn = nullptr;
  Game* game = nullptr;
  engine::SceneObject* frame = nullptr;
};

TEST_F(PracticeTest, PlayedKeysComeFromSceneNamesRunTogether) {
  EXPECT_EQ(playedKeys("01a02o24zh63ying"), (std::vector<std::string>{"a", "o", "zh", "ying"}));
  EXPECT_TRUE(playedKeys("").empty());
}

TEST_F(PracticeTest, GridOpensFirstSixAndEveryPlayedKeyOnly) {
  const std::vector<std::string> keys{"a", "o", "e", "i", "u", "v", "b", "z", "zh", "ying"};
  struct Case {
    std::string played;
    std::vector<std::string> extra;
  } cases[] = {
      {"", {}},
      {"23z", {"z"}},
      {"24zh", {"zh"}},  // a key that another key starts with stays locked
      {"01a08b63ying", {"b", "ying"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.played);
    PlayNum::instance->alreadyPlayscName = c.played;
    page(keys);
    std::vector<std::string> want{"a", "o", "e", "i", "u", "v"};
    for (auto& k : keys)
      if (std::find(c.extra.begin(), c.extra.end(), k) != c.extra.end()) want.push_back(k);
    EXPECT_EQ(open(), want);
    for (auto& e : btn->Button) EXPECT_TRUE(e->child(0)->activeSelf());
    EXPECT_FALSE(btn->Tip->activeSelf());
    world().destroy(world().findPath("page"));
    step(1);
  }
}

TEST_F(PracticeTest, OneLetterWindowAtATime) {
  page({"a", "o", "e", "i", "u", "v", "b"});
  EXPECT_FALSE(frame->activeSelf());
  face(1)->click();
  face(1)->click();  // a quick second press
  face(2)->click();
  ASSERT_EQ(game->gameWindow->childCount(), 1);
  EXPECT_EQ(game->current()->name().rfind("zimu_o", 0), 0u);
  EXPECT_TRUE(game->current()->activeSelf());
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_FALSE(btn->object().activeSelf());
  EXPECT_FALSE(btn->close->activeSelf());
  game->CloseGameObject();
  step(1);
  EXPECT_EQ(game->gameWindow->childCount(), 0);
  EXPECT_TRUE(btn->object().activeSelf());
  EXPECT_TRUE(btn->close->activeSelf());
  // Locked faces show the tip.
  btn->Button[6]->child(0)->getComponent<engine::Button>()->click();
  EXPECT_TRUE(btn->Tip->activeSelf());
}

TEST_F(PracticeTest, PressesOutsideTheGridOpenNothing) {
  page({"a", "o"});
  auto* stray = world().createObject("stray");
  auto* control = world().createObject("open", stray);
  btn->BtnEvent(control);
  btn->BtnEvent(nullptr);
  game->OpenGameObject(2);  // past the templates
  game->OpenGameObject(-1);
  EXPECT_EQ(game->gameWindow->childCount(), 0);
  EXPECT_TRUE(btn->object().activeSelf());
  EXPECT_EQ(log_->count("-1===index"), 2u);
}

TEST_F(PracticeTest, LetterClosesAfterItsLastStroke) {
  struct Case {
    int strokes;
    std::vector<double> narration;
    double closesAfter;
  } cases[] = {
      {1, {0.5}, 0.5},       // one narration: closes when it ends
      {2, {0.5, 1.0}, 1.0},  // the last stroke's narration
      {3, {0.5}, 2.0},       // more strokes than narrations: the last has none
      {2, {}, 2.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.strokes);
    page({"a"}, c.strokes, c.narration);
    face(0)->click();
    step(1);
    auto* letter = game->current();
    ASSERT_NE(letter, nullptr);
    auto* ev = letter->getComponent<Event>();
    ASSERT_EQ(ev->position->childCount(), c.strokes);
    EXPECT_TRUE(ev->position->child(0)->activeSelf());
    if (c.strokes > 1) {
      EXPECT_FALSE(ev->position->child(1)->activeSelf());
    }
    for (int s = 0; s < c.strokes; ++s) ev->Next();
    EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(c.strokes));
    ev->Next();  // after the last stroke: nothing more
    EXPECT_EQ(log_->count("写了第"), static_cast<size_t>(c.strokes));
    advance(c.closesAfter - 0.1);
    EXPECT_EQ(game->current(), letter);
    advance(0.2);
    EXPECT_EQ(game->current(), nullptr);
    EXPECT_TRUE(btn->object().activeSelf());
    log_->clear();
    world().destroy(world().findPath("page"));
    step(1);
  }
}

TEST_F(PracticeTest, TabsRaiseTheCurrentPage) {
  auto* o = world().createObject("tabs");
  o->setActive(false);
  auto* t = o->addComponent<Types_Top>();
  t->zm = world().createObject("zm", o);
  t->types = world().createObject("types", o);
  for (int i = 0; i < 5; ++i) {
    world().createObject("p", t->zm.get());
    world().createObject("t", t->types.get())->setActive(false);
  }
  o->setActive(true);
  step(1);
  auto check = [&](int current) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(t->zm->child(i)->activeSelf(), i == current);
      EXPECT_TRUE(t->types->child(i)->activeSelf());
      EXPECT_EQ(t->types->child(i)->transform().localPosition().y, i == current ? 400 : 360);
    }
  };
  check(0);
  t->dianji(3);
  check(3);
}

class WriteItTest : public PracticeTest {
 protected:
  // A writing step with strokes of 6 points, and a write-it object beside it.
  xieyixie* build(int strokes, std::vector<double> narration, bool timeline) {
    auto* stepObj = world().createObject("write");
    stepObj->setActive(false);
    auto* list = world().createObject("bihua_list", stepObj);
    auto* posi = world().createObject("position", stepObj);
    for (int s = 0; s < strokes; ++s) {
      auto* stroke = world().createObject("stroke", list);
      auto* a = stroke->addComponent<engine::Animator>();
      engine::AnimatorController c;
      c.states.push_back({"draw", 1.0, false, "", {}});
      a->setController(c);
      auto* g = world().createObject("g", posi);
      for (int i = 0; i < 6; ++i) world().createObject("p", g)->addComponent<drawOnclick>();
    }
    draw = stepObj->addComponent<drawController>();
    auto* xo = world().createObject("xie", stepObj);
    auto* x = xo->addComponent<xieyixie>();
    auto* audio = world().createObject("Audio", xo);
    for (double l : narration) {
      auto* a = world().createObject("n", audio)->addComponent<engine::AudioSource>();
      a->playOnAwake = false;
      a->setClip(clip(l));
    }
    if (timeline) x->PlayableDirector = world().createObject("timeline")->addComponent<engine::Timeline>();
    x->FgameObject = stepObj;
    x->TgameObject = world().createObject("nextStep");
    x->TgameObject->setActive(false);
    stepObj->setActive(true);
    return x;
  }
  drawController* draw = nullptr;
};

TEST_F(WriteItTest, LastStrokeResumesTheTimelineOrSwapsAfterTheNarration) {
  struct Case {
    bool timeline;
    std::vector<double> narration;
    double swapAfter;  // without a timeline
  } cases[] = {
      {true, {0.5, 0.5}, 0},
      {false, {0.5, 1.0}, 1.0},
      {false, {}, 2.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.swapAfter);
    auto* x = build(2, c.narration, c.timeline);
    EXPECT_FALSE(draw->enAbeldDraw);
    step(2);
    EXPECT_TRUE(draw->enAbeldDraw);  // allowed 0.01 s after the start
    EXPECT_EQ(x->audioSources.size(), c.narration.size());
    Timeline_::Stop_key = true;
    x->bihuaNext();
    EXPECT_EQ(x->numberBihua, 1);
    draw->nextBiHua();
    x->bihuaNext();
    EXPECT_EQ(log_->count("加分"), 2u);
    if (!c.narration.empty()) {
      EXPECT_TRUE(x->audioSources[1]->isPlaying());
    }
    if (c.timeline) {
      EXPECT_TRUE(x->PlayableDirector->isPlaying());
      EXPECT_FALSE(Timeline_::Stop_key);
      EXPECT_TRUE(x->FgameObject->activeSelf());
    } else {
      advance(c.swapAfter - 0.1);
      EXPECT_TRUE(x->FgameObject->activeSelf());
      advance(0.2);
      EXPECT_FALSE(x->FgameObject->activeSelf());
      EXPECT_TRUE(x->TgameObject->activeSelf());
    }
    log_->clear();
    world().destroy(x->FgameObject.get());
    world().destroy(x->TgameObject.get());
    step(1);
  }
}

TEST_F(WriteItTest, MoreStrokesThanNarrationsStillCount) {
  auto* x = build(3, {0.5}, false);
  step(2);
  x->bihuaNext();
  draw->nextBiHua();
  x->bihuaNext();  // no clip for stroke 2: nothing plays
  EXPECT_EQ(x->numberBihua, 2);
  EXPECT_FALSE(x->audioSources[0]->isPlaying());
  draw->nextBiHua();
  x->bihuaNext();
  EXPECT_EQ(log_->count("加分"), 3u);
  advance(1.9);
  EXPECT_TRUE(x->FgameObject->activeSelf());
  advance(0.2);
  EXPECT_TRUE(x->TgameObject->activeSelf());
}

TEST_F(PracticeTest, BoardDrawsOnlyInsideThePaddedBox) {
  auto* canvas = world().createObject("board");
  canvas->setActive(false);
  canvas->addComponent<engine::Canvas>();
  auto* box = world().createObject("box", canvas);
  box->transform().setSizeDelta({400, 200});  // centred: x -200..200, y -100..100
  auto* target = world().createObject("pen", canvas);
  target->addComponent<engine::LineRenderer>();
  target->setActive(false);
  auto* h = canvas->addComponent<huaxian>();
  h->posiObj = box;
  h->target = target;
  canvas->setActive(true);
  step(1);
  EXPECT_NEAR(h->posix, 960 + 200, 1e-3);
  EXPECT_NEAR(h->posiy2, 540 - 100, 1e-3);
  auto at = [&](float x, float y, bool held) {
    world().input().setPointer({960 + x, 540 + y}, held);
    step(1);
  };
  at(0, 0, true);     // inside: first point
  at(240, 0, true);   // within the padding
  at(260, 0, true);   // outside the padding: nothing
  at(0, -160, true);  // below the padding: nothing
  at(-100, 50, true);
  at(-100, 50, false);
  ASSERT_NE(h->line.get(), nullptr);
  EXPECT_EQ(h->line->positionCount(), 3);
  EXPECT_EQ(h->line->startColor, (engine::Color{0, 0, 1, 1}));
  at(300, 300, true);  // a new line, started outside the box
  at(300, 300, false);
  EXPECT_EQ(h->line->positionCount(), 0);
  EXPECT_EQ(canvas->childCount(), 4);  // box, pen and two lines
  h->Clear();
  step(1);
  EXPECT_EQ(canvas->childCount(), 2);
}

}  // namespace pinyin::test
