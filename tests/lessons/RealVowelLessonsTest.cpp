// The six vowel lessons' real packages, opened through the loading screen and played through
// their own steps: the read-aloud check with a real voice's reports, the star screen at the end,
// the refused-microphone tips, and the back key's exit question.
#include <filesystem>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "frame/loadingMain.h"
#include "frame/outApp.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/microContrl.h"
#include "lessons/vowels/VowelFamily.h"
#include "lessons/vowels/a/main.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using lessonA = pinyin::pinyinIndex::danyunmu::a::main;

namespace {
struct Lesson {
  const char* scene;
  const char* read;  // the read-aloud step (through the read-aloud check)
  const char* drag;  // the final drag game
};
const Lesson kLessons[] = {
    {"01a", "step03_read", "step08_drag"}, {"02o", "o03_read", "o08_drag"}, {"03e", "e03_read", "e09_drag"},
    {"04i", "i_read", "i09_drag"},         {"05u", "u_read", "u09_drag"},   {"06v", nullptr, "v11_drag"},
};
}  // namespace

class RealVowelLessonsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (auto& l : kLessons)
      for (std::string f : {std::string(l.scene) + ".tesmo", std::string(l.scene) + "Ver.conf"})
        std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  void open(const std::string& name) {
    ASSERT_TRUE(loadingMain::instance);
    size_t loads = log_->count("scene loaded: " + name);  // the same lesson again loads anew
    loadingMain::instance->loadScenseSyncByName(name, "", true, name);
    for (int i = 0; i < 600 && log_->count("scene loaded: " + name) == loads; ++i) step(1);
    ASSERT_EQ(scene(), name);
    step(2);
  }
  bool isA() { return scene() == "01a"; }
  // Shows the lesson's step of that name through the lesson's own advance.
  void goTo(const std::string& name) {
    auto* root = find("lesson");
    ASSERT_TRUE(root);
    int index = -1;
    for (size_t k = 0; k < root->childCount(); ++k)
      if (root->child(k)->name() == name) index = static_cast<int>(k);
    ASSERT_GE(index, 0) << name;
    if (isA()) {
      ASSERT_TRUE(lessonA::instance);
      while (lessonA::instance->thisStep <= index) lessonA::instance->nextScense();
    } else {
      auto* m = vowels::familyMain::active.get();
      ASSERT_TRUE(m);
      while (m->currentScenseIndex < index) m->nextScense();
    }
    step(2);
    ASSERT_TRUE(root->child(static_cast<size_t>(index))->activeSelf());
  }
  engine::SceneObject* stepObj(const std::string& name) { return find("lesson/" + name); }
  std::string shownText(const char* what) {
    auto* o = find(std::string("xingxing/panel/box/") + what + "/value");
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "?";
  }
  void report(const std::string& level) {
    host_->send("mySdk", "voiceCallback", level);
    step(1);
  }
};

TEST_F(RealVowelLessonsTest, TheReadAloudAlwaysEndsForARealVoice) {
  // A voice on the host's scale: a loud one (six reports of 88 or more, then silence: the
  // window's last report is 0) and a quiet one (loud enough for the count, not above 70).
  struct Voice {
    const char* name;
    std::vector<std::string> reports;
    bool loud;
  } voices[] = {{"loud, then silent", {"88.10", "91.40", "90.02", "89.50", "92.30", "88.00", "0.00"}, true},
                {"quiet, then silent", {"65.20", "66.00", "64.80", "65.50", "66.10", "65.00", "0.00"}, false}};
  for (auto& l : kLessons) {
    if (!l.read) continue;
    for (auto& v : voices) {
      SCOPED_TRACE(std::string(l.scene) + ": " + v.name);
      open(l.scene);
      host_->setMicrophonePermission(true);
      goTo(l.read);
      auto* mic = microContrl::instance.get();
      ASSERT_TRUE(mic);
      auto* read = stepObj(l.read);
      size_t fed = 0;  // recordings given the voice
      // The step asks by itself after its narration; every recording hears the voice.
      for (int i = 0; i < 64 * 60 && read->activeSelf(); ++i) {
        if (mic->isRecording && host_->count("androidRecorderStart") > fed) {
          fed = host_->count("androidRecorderStart");
          for (auto& r : v.reports) report(r);
        }
        step(1);
      }
      EXPECT_GE(fed, 1u);
      EXPECT_FALSE(read->activeSelf()) << "the read-aloud step waits forever";
      if (isA()) {
        // Lesson a counts a pass only for a loud voice; a quiet one is tried twice, then skipped.
        EXPECT_EQ(lessonA::instance->speakTime, v.loud ? 1 : 0);
        EXPECT_EQ(lessonA::instance->time, v.loud ? 0 : 2);
        EXPECT_EQ(fed, v.loud ? 1u : 2u);
      }
      mic->stopRecorder();
      host_->setMicrophonePermission(false);
      host_->clearCalls();
    }
  }
}

TEST_F(RealVowelLessonsTest, TheStarScreenIsFinalWhenItAppears) {
  // The final drag game rates the lesson, and its step hands over to "goodgame", which opens the
  // star screen too: one screen, one count, the same numbers from the moment it appears.
  for (auto& l : kLessons) {
    SCOPED_TRACE(l.scene);
    open(l.scene);
    goTo(l.drag);
    auto* bar = scoreMain::instance.get();
    auto* counters = GoodGame::instance.get();
    ASSERT_TRUE(bar && counters);
    // Stars and counts from the steps before.
    bar->scoreNum = 20;
    counters->hudong = 11;
    counters->kaikou = 3;
    if (isA()) {
      lessonA::instance->tapTime = 7;
      lessonA::instance->speakTime = 2;
    } else if (auto* m = vowels::familyMain::active.get()) {
      m->tapTime = 7;
      m->speakTime = 2;
    }
    auto* letter = find("lesson/" + std::string(l.drag) + "/letter");
    ASSERT_TRUE(letter);
    letter->getComponent<engine::Button>()->click();  // the letter reached the magician
    auto* panel = find("xingxing/panel");
    ASSERT_TRUE(panel);
    int frames = 0;
    for (; frames < 64 * 15 && !panel->activeSelf(); ++frames) step(1);
    ASSERT_TRUE(panel->activeSelf());
    std::string stars = shownText("stars"), kaikou = shownText("kaikou"), hudong = shownText("hudong");
    EXPECT_EQ(bar->starsInFlight(), 0) << "a star still flying when the screen opened";
    advance(6);
    EXPECT_EQ(shownText("stars"), stars) << "changed after it opened";
    EXPECT_EQ(shownText("kaikou"), kaikou) << "changed after it opened";
    EXPECT_EQ(shownText("hudong"), hudong) << "changed after it opened";
    // What it shows is the count: every star given, and the kit's counters.
    EXPECT_EQ(stars, std::to_string(bar->scoreNum));
    EXPECT_EQ(kaikou, std::to_string(counters->kaikou));
    EXPECT_EQ(hudong, std::to_string(counters->hudong));
    EXPECT_GT(bar->scoreNum, 20) << "the drag game's star";
  }
}

TEST_F(RealVowelLessonsTest, TheRefusedMicrophoneTipsBelongToTheirStep) {
  for (auto& l : kLessons) {
    if (!l.read) continue;
    SCOPED_TRACE(l.scene);
    open(l.scene);
    auto* mic = microContrl::instance.get();
    ASSERT_TRUE(mic);
    mic->microTipNum = 3;  // this refusal is the fourth: the tip shows too
    host_->setMicrophonePermission(false);
    goTo(l.read);
    auto* tip = find("Micro/Tip");
    auto* refused = find("Micro/refused");
    for (int i = 0; i < 64 * 40 && !refused->activeSelf(); ++i) step(1);
    ASSERT_TRUE(refused->activeSelf()) << "the step asked for the microphone";
    EXPECT_TRUE(tip->activeSelf());
    // The child goes on with the step's own control (the little hand), not the tip's.
    find("lesson/" + std::string(l.read) + "/nextBtn")->getComponent<engine::Button>()->click();
    step(2);
    EXPECT_FALSE(stepObj(l.read)->activeSelf());
    EXPECT_FALSE(tip->activeSelf()) << "the tip follows the child";
    EXPECT_FALSE(refused->activeSelf()) << "the way on follows the child";
    advance(3);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FALSE(refused->activeSelf());
  }
  // Lesson u's find-the-letter tiles are not covered.
  open("05u");
  auto* mic = microContrl::instance.get();
  mic->microTipNum = 3;
  host_->setMicrophonePermission(false);
  goTo("u_read");
  for (int i = 0; i < 64 * 40 && !find("Micro/refused")->activeSelf(); ++i) step(1);
  ASSERT_TRUE(find("Micro/Tip")->activeSelf());
  goTo("u03_find");
  EXPECT_FALSE(find("Micro/Tip")->activeSelf());
  EXPECT_FALSE(find("Micro/refused")->activeSelf());
}

namespace {
// An audio output that only records: voices started, and which are paused now.
struct FakeOutput {
  ~FakeOutput() { engine::AudioSource::setOutput({}); }  // also when an assertion ends the test
  int next = 0;
  std::map<int, bool> paused;  // voice -> paused
  std::map<int, bool> stopped;
  void install() {
    engine::AudioSource::setOutput({[this](const engine::AudioClip&, float, bool) {
                                      paused[next] = false;
                                      return next++;
                                    },
                                    [this](int v) { stopped[v] = true; },
                                    [this](int v, bool p) { paused[v] = p; },
                                    [](int, float) {}});
  }
  // Voices sounding: started, not stopped, not paused.
  int sounding() const {
    int n = 0;
    for (auto& [v, p] : paused)
      if (!p && !stopped.count(v)) ++n;
    return n;
  }
};
}  // namespace

TEST_F(RealVowelLessonsTest, TheExitQuestionHoldsTheLessonStill) {
  FakeOutput out;
  out.install();
  open("01a");
  auto* video = find("lesson/step01_video/video/videoPlayer")->getComponent<engine::VideoPlayer>();
  ASSERT_TRUE(video);
  advance(1);
  ASSERT_TRUE(video->isPlaying());
  auto pressBack = [&] {
    world().input().setKeyHeld(engine::Key::Back, true);
    advance(0.1);
    world().input().setKeyHeld(engine::Key::Back, false);
    step(2);
  };
  struct Place {
    const char* name;
    std::function<double()> clock;  // a time that moves while the lesson plays
  };
  auto* intro = find("lesson/step02_intro");
  // The flashing letter's looping animation.
  auto* flash = find("lesson/step02_intro/pinyin_danyunmu_a_zhi_shandong");
  auto* introAnim = flash ? flash->getComponent<engine::Animator>() : nullptr;
  ASSERT_TRUE(introAnim);
  Place places[] = {
      {"the video", [&] { return video->time(); }},
      {"the narration", [&] { return lessonA::instance->player().time(); }},
      {"the animation", [&] { return introAnim ? introAnim->normalizedTime() : 0.0; }},
  };
  for (auto& p : places) {
    SCOPED_TRACE(p.name);
    if (std::string(p.name) != "the video" && !intro->activeSelf()) {
      goTo("step02_intro");
      for (int i = 0; i < 64 * 10 && !lessonA::instance->player().isPlaying(); ++i) step(1);
      ASSERT_TRUE(lessonA::instance->player().isPlaying());
    }
    ASSERT_GT(out.sounding(), 0);
    int shownStep = lessonA::instance->thisStep;
    pressBack();
    auto* panel = find("GLOBAL_DATA/outApp/Panel");
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_EQ(out.sounding(), 0) << "sound goes on behind the question";
    double before = p.clock();
    double gameTime = world().time().time();
    advance(4);
    EXPECT_EQ(p.clock(), before) << "goes on behind the question";
    EXPECT_EQ(world().time().time(), gameTime);
    EXPECT_EQ(lessonA::instance->thisStep, shownStep);
    EXPECT_EQ(out.sounding(), 0);
    EXPECT_TRUE(panel->activeSelf());
    // "No": everything goes on where it stood.
    find("GLOBAL_DATA/outApp/Panel/box/close")->getComponent<engine::Button>()->click();
    step(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_GT(out.sounding(), 0);
    advance(0.5);
    EXPECT_NE(p.clock(), before);
    advance(2.5);  // past the two seconds in which a second press quits
  }
  EXPECT_FALSE(world().app().quitRequested());
}

TEST_F(RealVowelLessonsTest, ASecondBackPressStillQuitsWhileTheQuestionHolds) {
  open("02o");
  auto press = [&] {
    world().input().setKeyHeld(engine::Key::Back, true);
    advance(0.1);
    world().input().setKeyHeld(engine::Key::Back, false);
    step(2);
  };
  press();
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  advance(0.5);
  press();
  EXPECT_TRUE(world().app().quitRequested());
}

}  // namespace pinyin::test
