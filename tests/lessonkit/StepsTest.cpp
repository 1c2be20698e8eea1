// Lesson steps, the counters, the score bar and the star screen, built from the real templates.
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/idlePrompt.h"
#include "lessonkit/microContrl.h"
#include "lessonkit/wrongAnswer.h"
#include "progress/PlayNum.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Plays the part of a lesson: a step waits, an answer or tap raises the counters and sends stars
// to the score bar, and the last step opens the star screen with the totals. SetUp puts the score
// bar, star screen and video panel into the booted scene and keeps an inactive "goodgame" object
// as the end of the lesson. The tests call the step methods directly and then let time pass,
// because stars, sounds and delayed playback need frames to finish. The lock Timeline_::Stop_key
// is static, so it is shared by the steps.
class StepsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    for (const char* t :
         {"framwork/perfab/defen/score", "framwork/perfab/defen/xingxing", "framwork/perfab/defen/videoControl"}) {
      auto tpl = world().resources().load<engine::Template>(t);
      ASSERT_TRUE(tpl) << t;
      // The object takes the last part of the template path as its name, for example "score" from
      // "framwork/perfab/defen/score", because the tests look things up by paths such as
      // "xingxing/panel".
      world().instantiate(*tpl)->setName(std::string(t).substr(std::string(t).find_last_of('/') + 1));
    }
    lesson = world().createObject("lesson");
    goodgame = world().createObject("goodgame", lesson);
    // The end object starts hidden, so finding it active later shows that a step handed over to
    // it.
    goodgame->setActive(false);
    step(1);
    bar = scoreMain::instance.get();
    counters = GoodGame::instance.get();
    ASSERT_TRUE(bar && counters);
  }
  // A timeline step whose next step is next.
  Timeline_* timelineStep(const std::string& name, engine::SceneObject* next) {
    auto* o = world().createObject(name, lesson);
    auto* t = o->addComponent<engine::Timeline>();
    // Ten seconds outlast the waits in the tests that use this step, so a timeline that was
    // started is still playing when it is checked.
    t->duration = 10;
    auto* s = o->addComponent<Timeline_>();
    // The links to the next step and to the step itself are set before the first frame runs.
    s->TgameObject = next;
    s->FgameObject = o;
    step(1);
    return s;
  }
  engine::SceneObject* lesson = nullptr;
  engine::SceneObject* goodgame = nullptr;
  scoreMain* bar = nullptr;
  GoodGame* counters = nullptr;
};

TEST_F(StepsTest, NarrationLocksTaps) {
  auto* s = timelineStep("step1", goodgame);
  // Stopping the timeline raises the lock, and the step then waits for the child to act.
  s->TimelineStop();
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = 1.0;
  s->TimelineAudio(clip);
  s->TimelinePlay();  // tapped while the narration plays
  EXPECT_TRUE(Timeline_::Stop_key);
  EXPECT_EQ(counters->hudong, 0);
  // The one-second clip has ended by now, so the same call that was ignored before releases the
  // lock, counts one interaction and resumes the timeline.
  advance(1.1);
  s->TimelinePlay();
  EXPECT_FALSE(Timeline_::Stop_key);
  EXPECT_EQ(counters->hudong, 1);
  EXPECT_TRUE(s->PlayableDirector->isPlaying());
}

TEST_F(StepsTest, RevealAllPlaysOnTwoSecondsAfterTheLast) {
  auto* s = timelineStep("step1", goodgame);
  auto* group = world().createObject("group", &s->object());
  std::vector<engine::SceneObject*> items;
  for (int i = 0; i < 3; ++i) {
    items.push_back(world().createObject("item" + std::to_string(i), group));
    items.back()->setActive(false);
  }
  s->TimelineStop();
  // The group names the set to be revealed; the step plays on once its last hidden child has been
  // shown.
  s->chooseGameObject(group);
  s->chooseGameObjectSetAciveTrue(items[0]);
  s->chooseGameObjectSetAciveTrue(items[0]);  // already shown: nothing more
  s->chooseGameObjectSetAciveTrue(items[1]);
  EXPECT_TRUE(Timeline_::Stop_key);
  s->chooseGameObjectSetAciveTrue(items[2]);
  // Three different items count three, so the repeated tap on the first one added nothing.
  EXPECT_EQ(counters->hudong, 3);
  EXPECT_FALSE(s->PlayableDirector->isPlaying());
  // The two waits bracket the delay: nothing at 1.9 s, playing by 2.1 s.
  advance(1.9);
  EXPECT_FALSE(s->PlayableDirector->isPlaying());
  advance(0.2);
  EXPECT_TRUE(s->PlayableDirector->isPlaying());
  advance(3);  // the stars fly in
  // One star was sent for each new item, and the score rises only when a star lands.
  EXPECT_EQ(bar->scoreNum, 3);
}

TEST_F(StepsTest, SpokenAnswersCountOnlyWhenRight) {
  auto* s = timelineStep("step1", goodgame);
  s->TimelineStop();
  // A wrong answer moves the lesson on after a pause but leaves both counters alone. Go() raises
  // both and releases the lock at once.
  s->No();
  EXPECT_EQ(counters->hudong, 0);
  EXPECT_EQ(counters->kaikou, 0);
  advance(2);
  EXPECT_TRUE(s->PlayableDirector->isPlaying());
  s->TimelineStop();
  s->Go();
  EXPECT_EQ(counters->hudong, 1);
  EXPECT_EQ(counters->kaikou, 1);
  EXPECT_FALSE(Timeline_::Stop_key);
}

TEST_F(StepsTest, FinalStepOpensTheStarScreenAndCountsOnce) {
  world().store().setString("u_id", "7");  // signed in: every counted start raises today's count
  auto* s = timelineStep("step1", goodgame);
  // The three numbers differ, 5 stars, 1 spoken answer and 2 interactions, so a value shown in the
  // wrong field would be noticed.
  counters->Add_hudong().Add_hudong().Add_kaikou();
  bar->scoreNum = 5;
  s->GameObjectNext();
  s->GameObjectNext();  // reached again through another path
  EXPECT_TRUE(goodgame->activeSelf());
  EXPECT_TRUE(s->object().activeSelf());  // stays under the star screen
  EXPECT_TRUE(find("xingxing/panel")->activeSelf());
  EXPECT_EQ(find("xingxing/panel/box/stars/value")->getComponent<engine::Text>()->text, "5");
  EXPECT_EQ(find("xingxing/panel/box/kaikou/value")->getComponent<engine::Text>()->text, "1");
  EXPECT_EQ(find("xingxing/panel/box/hudong/value")->getComponent<engine::Text>()->text, "2");
  EXPECT_EQ(PlayNum::instance->alreadyPlayscName, "Welcome");
  EXPECT_EQ(PlayNum::instance->PlayNnm, 1);
}

TEST_F(StepsTest, AStarScreenOpenedTwiceOpensOnceAndKeepsItsNumbers) {
  // The final drag game rates and its timeline hands over to "goodgame": two opens, one screen,
  // final when it appears.
  auto* screen = goodGameMain::instance.get();
  ASSERT_TRUE(screen && screen->starSound);
  // The first number is shown as the stars and the third as the interactions. The second call
  // passes 4 and 5, so the 3 and 4 still on the screen show that it changed nothing.
  screen->toggleGoodGame(3, 1, 4, "02o");
  advance(0.5);
  auto* sound = screen->object().getComponent<engine::AudioSource>();
  ASSERT_TRUE(sound && sound->isPlaying());
  // The playing time is kept from before the second call; a restarted sound would fall back to
  // zero.
  double played = sound->time();
  EXPECT_GT(played, 0.3);
  screen->toggleGoodGame(4, 1, 5, "02o");
  EXPECT_GE(sound->time(), played);  // not started again
  EXPECT_TRUE(find("xingxing/panel")->activeSelf());
  EXPECT_EQ(find("xingxing/panel/box/stars/value")->getComponent<engine::Text>()->text, "3");
  EXPECT_EQ(find("xingxing/panel/box/hudong/value")->getComponent<engine::Text>()->text, "4");
}

TEST_F(StepsTest, TheStarScreenWaitsForTheStarsStillFlying) {
  struct Case {
    const char* name;
    bool barShown;  // a hidden bar never lands its stars: the screen opens after a bounded wait
    double opensBefore;
    int stars;
  } cases[] = {{"stars land", true, 3, 2}, {"bar hidden", false, 5.5, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The score, the bar and the screen are put back by hand, since both cases run in the same
    // scene.
    bar->scoreNum = 0;
    bar->openScore(c.barShown);
    find("xingxing/panel")->setActive(false);
    auto* s = timelineStep(std::string("step_") + c.name, goodgame);
    bar->createXing();
    bar->createXing();
    s->GameObjectNext();  // the last correct action hands over in the same click
    EXPECT_TRUE(goodgame->activeSelf());
    // The end object is active at once, but the screen holds back while stars are in the air, as
    // its number would otherwise be too low.
    EXPECT_FALSE(find("xingxing/panel")->activeSelf());
    advance(c.opensBefore);
    EXPECT_TRUE(find("xingxing/panel")->activeSelf());
    EXPECT_EQ(find("xingxing/panel/box/stars/value")->getComponent<engine::Text>()->text, std::to_string(c.stars));
  }
}

TEST_F(StepsTest, StarsLandOneByOneAndTwoDigitsShow) {
  for (int i = 0; i < 3; ++i) bar->createXing();
  step(2);
  EXPECT_EQ(bar->scoreNum, 0);
  advance(0.6);
  // The stars land apart from one another, so shortly after the start the score has not yet
  // reached three.
  EXPECT_LT(bar->scoreNum, 3);
  advance(3);
  EXPECT_EQ(bar->scoreNum, 3);
  EXPECT_EQ(find("score/Panel")->childCount(), 2u);  // the stars are gone again
  // Adding one to 11 gives 12, shown as a 1 on the left and a 2 on the right. Adding one to 6
  // gives 7, which uses the left digit alone and hides the right one.
  bar->scoreNum = 11;
  bar->addScore();
  auto* l = find("score/Panel/defen/horiLayout/l");
  auto* r = find("score/Panel/defen/horiLayout/r");
  EXPECT_TRUE(l->activeSelf() && r->activeSelf());
  EXPECT_EQ(l->getComponent<engine::Image>()->sprite->name, "defen1");
  EXPECT_EQ(r->getComponent<engine::Image>()->sprite->name, "defen2");
  bar->scoreNum = 6;
  bar->addScore();
  EXPECT_FALSE(r->activeSelf());
  EXPECT_EQ(l->getComponent<engine::Image>()->sprite->name, "defen7");
}

TEST_F(StepsTest, SkippingAVideoAndConfirmingIsTheEnd) {
  struct Case {
    bool confirm;
  } cases[] = {{true}, {false}};
  for (auto& c : cases) {
    auto* stepObj = world().createObject("videoStep", lesson);
    auto* holder = world().createObject("video", stepObj);
    auto* screen = world().createObject("screen", holder);
    auto* player = screen->addComponent<engine::VideoPlayer>();
    auto clip = std::make_shared<engine::VideoClip>();
    clip->length = 10;
    clip->frameRate = 25;
    player->setClip(clip);
    auto* next = world().createObject("next", lesson);
    next->setActive(false);
    auto* v = holder->addComponent<VideoPlayer_>();
    // The video sits one level below the step, and it is the step object as a whole that is hidden
    // when the next one appears.
    v->TgameObject = next;
    auto* skip = holder->addComponent<engine::Button>();
    skip->onClick.addListener([v] { v->UI_Yes(); });
    // Nothing here calls play, so the video has to start by itself within these frames.
    step(3);
    ASSERT_TRUE(player->isPlaying());
    // Skip only opens the question; the step changes when the panel's answer arrives as a message.
    v->Skip();
    EXPECT_TRUE(find("videoControl/panel")->activeSelf());
    if (c.confirm)
      world().sendMessage(*find("videoControl"), "userConfirm");
    else
      world().sendMessage(*find("videoControl"), "userCancel");
    EXPECT_FALSE(find("videoControl/panel")->activeSelf());
    EXPECT_EQ(next->activeSelf(), c.confirm);
    EXPECT_EQ(stepObj->activeSelf(), !c.confirm);
    if (!c.confirm) {
      // The clip is 10 s long, so after a cancelled skip it has run to its end by now.
      advance(10.5);  // reaching the end does the same
      EXPECT_TRUE(next->activeSelf());
      EXPECT_FALSE(stepObj->activeSelf());
    }
  }
}

TEST_F(StepsTest, AWaitingStepAsksAgainAfterEightQuietSecondsAtMostThreeTimes) {
  auto* step1 = world().createObject("step1", lesson);
  auto* narration = step1->addComponent<engine::AudioSource>();
  narration->playOnAwake = false;
  auto* target = world().createObject("target", step1);
  auto* promptObj = world().createObject("prompt", step1);
  // The prompt is hidden before its script is added, so its quiet time starts when the test shows
  // it.
  promptObj->setActive(false);
  auto* p = promptObj->addComponent<idlePrompt>();
  p->clip = std::make_shared<engine::AudioClip>();
  p->clip->length = 1.0;
  p->pulse = target;
  step(1);
  auto talk = std::make_shared<engine::AudioClip>();
  talk->length = 6.0;
  narration->setClip(talk);
  narration->play();
  promptObj->setActive(true);
  advance(13.5);  // 6 s of narration, then 7.5 quiet
  EXPECT_EQ(p->said(), 0);
  // This brings the quiet time to 8.25 s, just past the limit of eight.
  advance(0.75);
  ASSERT_EQ(p->said(), 1);
  EXPECT_TRUE(log_->contains("再说一遍：prompt"));
  EXPECT_TRUE(promptObj->getComponent<engine::AudioSource>()->isPlaying());
  // The largest scale over the whole pulse is kept, because the size is back to 1 when the loop
  // ends.
  float biggest = 0;
  for (int i = 0; i < static_cast<int>((idlePrompt::kPulseSeconds + 0.1) / kDt); ++i) {
    step(1);
    biggest = std::max(biggest, target->transform().localScale().x);
  }
  EXPECT_GT(biggest, 1.1f);  // the thing to touch pulses, then rests at its own size
  EXPECT_FLOAT_EQ(target->transform().localScale().x, 1);

  // Its own voice is not quiet; a press starts the quiet spell again.
  advance(6);
  world().input().setPointer({100, 100}, true);
  step(1);
  world().input().setPointer({100, 100}, false);
  // Seven seconds after the press it is still silent, and 8.5 s after it the second prompt has
  // come.
  advance(7);
  EXPECT_EQ(p->said(), 1);
  advance(1.5);
  EXPECT_EQ(p->said(), 2);
  // Eight quiet seconds and a one-second voice make rounds of about nine, so 40 s would leave room
  // for four more prompts, yet only one comes.
  advance(40);
  EXPECT_EQ(p->said(), 3);  // never more than three times
  EXPECT_EQ(log_->count("再说一遍：prompt"), 3u);

  // Shown again (the step came back), it may ask again.
  promptObj->setActive(false);
  step(1);
  promptObj->setActive(true);
  advance(9);
  EXPECT_EQ(p->said(), 1);
}

TEST_F(StepsTest, AWrongAnswerShakesWithAGentleSoundAndComesToRest) {
  auto* tile = world().createObject("wrong1", lesson);
  tile->addComponent<engine::Button>();
  auto& w = wrongAnswer::answer(*tile);  // the default sound when the tile names none
  ASSERT_TRUE(w.clip);
  EXPECT_EQ(tile->getComponent<engine::AudioSource>()->oneShotCount(), 1u);
  EXPECT_TRUE(log_->contains("再试一次：wrong1"));
  advance(wrongAnswer::kShakeSeconds / 10);
  float z = tile->transform().localEulerAngles().z;
  // Angles read as 0..360, so a swing of -5 degrees shows as 355. Taking the smaller of the angle
  // and its distance from 360 gives 5 for either side.
  EXPECT_GT(std::min(std::abs(z), std::abs(360 - z)), 1.0f);
  advance(wrongAnswer::kShakeSeconds);
  EXPECT_FALSE(w.shaking());
  EXPECT_NEAR(tile->transform().localEulerAngles().z, 0, 1e-3);
  EXPECT_EQ(tile->getComponents<wrongAnswer>().size(), 1u);
  // A second wrong answer reuses the component added by the first, so repeated taps do not pile up
  // shakes on the tile.
  wrongAnswer::answer(*tile);
  EXPECT_EQ(tile->getComponents<wrongAnswer>().size(), 1u);  // one response per object
  // No star and no count for a wrong answer.
  EXPECT_EQ(counters->hudong, 0);
}

}  // namespace pinyin::test
