// The six vowel lessons' real packages, opened through the loading screen and played through
// their own steps: the read-aloud check with a real voice's reports, the star screen at the end,
// the refused-microphone tips, and the back key's exit question.
#include <filesystem>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "frame/loadingMain.h"
#include "frame/outApp.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/drawController.h"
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
                                    [this](int v) { stopped[v] = true; }, [this](int v, bool p) { paused[v] = p; },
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

namespace {
// The read-aloud steps: through the panel (the read-aloud check) or the step's own recorder.
struct Listen {
  const char* scene;
  const char* step;    // the step shown through the lesson's advance
  const char* inner;   // the listening object under it when it shows later ("" for the step)
  const char* letter;  // the letter the child reads, under the listening object
  bool panel;
  int attempts;  // for a child who says nothing
};
const Listen kListens[] = {
    {"01a", "step03_read", "", "a", true, 2},
    {"02o", "o03_read", "", "o", true, 1},
    {"02o", "o07_say", "", "o", false, 2},
    {"03e", "e03_read", "", "e", true, 3},
    {"03e", "e07_say", "", "e", false, 2},
    {"04i", "i_read", "", "i", true, 1},
    {"04i", "i04_basket", "ui/say", "letter", false, 2},
    {"05u", "u_read", "", "u", true, 3},
    {"05u", "u02_say", "", "letter", false, 2},
    {"06v", "v06_say", "", "letter", false, 2},
};
// The writing steps: shown through the lesson's advance, or after the step before's game.
const std::pair<const char*, const char*> kWritings[] = {
    {"01a", "step05_tonemarks"}, {"01a", "step06_write"}, {"02o", "o05_tonemarks"}, {"02o", "o06_write"},
    {"03e", "e05_tonemarks"},    {"03e", "e06_write"},    {"04i", "i05_tonemarks"}, {"04i", "i08_write"},
    {"05u", "u05_tonemarks"},    {"05u", "u08_write"},    {"06v", "v_tonemarks"},   {"06v", "v10_write"},
};

void collectSources(engine::SceneObject& o, std::vector<engine::AudioSource*>& out) {
  if (auto* a = o.getComponent<engine::AudioSource>()) out.push_back(a);
  for (auto& c : o.children()) collectSources(*c, out);
}
}  // namespace

class ListeningTest : public RealVowelLessonsTest {
 protected:
  // A voice of the lesson or of the read-aloud panel sounds (not the background music).
  bool sounding() {
    std::vector<engine::AudioSource*> sources;
    if (auto* s = world().activeScene())
      for (auto& r : s->roots()) collectSources(*r, sources);
    if (auto* mic = find("Micro")) collectSources(*mic, sources);
    for (auto* a : sources)
      if (a->isPlaying()) return true;
    return false;
  }
  uint64_t frameHash() {
    engine::FrameHasher h;
    engine::addWorldRenderers(h, world());
    engine::addDrawList(h, engine::collectUiDrawList(world()));
    return h.h;
  }
  // The listening object of l, shown.
  engine::SceneObject* showListen(const Listen& l) {
    goTo(l.step);
    auto* o = stepObj(l.step);
    if (*l.inner) {
      // Reached in the lesson after its basket game and the letters in the picture.
      for (auto* hide : {"game", "ui/picture", "ui/title", "ui/rain"})
        if (auto* h = o->find(hide)) h->setActive(false);
      o = o->find(l.inner);
      if (o) o->setActive(true);
    }
    return o;
  }
  // What the loudness meter shows: the panel's fill, or the step's bar's width.
  float meter(const Listen& l, engine::SceneObject& listen) {
    if (l.panel) return find("Micro/Mkf/box/map/fill")->getComponent<engine::Image>()->fillAmount;
    return listen.find("map")->transform().localScale().x;
  }
  const engine::UiDrawItem* drawn(engine::SceneObject* o, const std::vector<engine::UiDrawItem>& items) {
    for (auto& it : items)
      if (o && &it.graphic->object() == o) return &it;
    return nullptr;
  }
};

TEST_F(ListeningTest, WhileTheMicrophoneListensSomethingMovesOrSounds) {
  // A child who says nothing: from the step's start to its end there is never more than 2 s
  // without a voice or something moving, and every attempt is asked for by a voice.
  for (auto& l : kListens) {
    SCOPED_TRACE(std::string(l.scene) + " " + l.step + " " + l.inner);
    open(l.scene);
    host_->setMicrophonePermission(true);
    host_->clearCalls();
    auto* listen = showListen(l);
    ASSERT_TRUE(listen);
    auto* mic = microContrl::instance.get();
    ASSERT_TRUE(mic);
    auto listening = [&] {
      auto* shown = listen->find("listening");
      return l.panel ? mic->isRecording : shown && shown->activeSelf();
    };
    uint64_t last = frameHash();
    double still = 0, longest = 0, longestAt = 0, sinceVoice = 0, t = 0;
    int attempts = 0, asked = 0;
    bool was = false;
    for (int i = 0; i < 64 * 45 && listen->activeInHierarchy(); ++i) {
      step(1);
      t += kDt;
      uint64_t h = frameHash();
      bool voice = sounding();
      sinceVoice = voice ? 0 : sinceVoice + kDt;
      still = (h != last || voice) ? 0 : still + kDt;
      if (still > longest) longest = still, longestAt = t;
      last = h;
      bool now = listening();
      if (now && !was) {
        ++attempts;
        if (sinceVoice < 1.0) ++asked;
      }
      was = now;
    }
    EXPECT_FALSE(listen->activeInHierarchy()) << "the step waits forever";
    EXPECT_EQ(attempts, l.attempts);
    EXPECT_LE(longest, 2.0) << "a still, silent stretch while the child is to read, ending " << longestAt
                            << " s into the step";
    EXPECT_EQ(asked, attempts) << "an attempt nobody asked for";
    if (auto* mic = microContrl::instance.get()) mic->stopRecorder();
    host_->setMicrophonePermission(false);
  }
}

TEST_F(ListeningTest, TheMeterFollowsTheLevelAndTheLetterStaysInSight) {
  for (auto& l : kListens) {
    SCOPED_TRACE(std::string(l.scene) + " " + l.step + " " + l.inner);
    open(l.scene);
    host_->setMicrophonePermission(true);
    host_->clearCalls();
    auto* listen = showListen(l);
    ASSERT_TRUE(listen);
    auto* mic = microContrl::instance.get();
    auto listening = [&] {
      return l.panel ? mic->isRecording : listen->find("listening") && listen->find("listening")->activeSelf();
    };
    for (int i = 0; i < 64 * 30 && !listening(); ++i) step(1);
    ASSERT_TRUE(listening());
    report("45");
    step(2);
    float quiet = meter(l, *listen);
    report("88");
    step(2);
    float loud = meter(l, *listen);
    EXPECT_GT(loud, quiet + 0.3f) << "the meter does not follow the voice";
    report("50");
    step(2);
    EXPECT_LT(meter(l, *listen), loud) << "the meter stays up after the voice";
    // The letter is shown, and nothing of the recording panel lies over it.
    auto* letter = listen->find(l.letter);
    ASSERT_TRUE(letter && letter->activeInHierarchy());
    auto items = engine::collectUiDrawList(world());
    auto* at = drawn(letter, items);
    ASSERT_TRUE(at);
    if (l.panel) {
      auto* box = drawn(find("Micro/Mkf/box"), items);
      ASSERT_TRUE(box);
      float lb = at->corners[0].y, lt = at->corners[1].y, ll = at->corners[0].x, lr = at->corners[2].x;
      float bb = box->corners[0].y, bt = box->corners[1].y, bl = box->corners[0].x, br = box->corners[2].x;
      bool apart = lb >= bt || lt <= bb || lr <= bl || ll >= br;
      EXPECT_TRUE(apart) << "the recording panel covers the letter";
    }
    mic->stopRecorder();
    host_->setMicrophonePermission(false);
  }
}

TEST_F(ListeningTest, WritingOpensOnceTheFirstStrokeIsAsked) {
  // The child may write once the first stroke has been asked for, not only after all narration;
  // a stroke begun sooner is answered with "listen first".
  for (auto& [sceneName, name] : kWritings) {
    SCOPED_TRACE(std::string(sceneName) + " " + name);
    open(sceneName);
    std::string n = name;
    if (n == "o05_tonemarks") {
      // Lesson o's tone marks follow the tones' button.
      goTo("o04_tones");
      world().sendMessage(*stepObj("o04_tones"), "openNextScense");
      step(2);
    } else {
      goTo(name);
    }
    auto* step = stepObj(name);
    ASSERT_TRUE(step->activeSelf());
    if (n == "step06_write") {
      // Lesson a's letter follows the red paint.
      auto* red = step->find("ui/tong_red");
      ASSERT_TRUE(red);
      red->getComponent<engine::Button>()->click();
    }
    auto* d = drawController::instance.get();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->enAbeldDraw) << "open before the first stroke is asked for";
    double t = 0;
    for (; t < 30 && !d->enAbeldDraw; t += kDt) this->step(1);
    EXPECT_TRUE(d->enAbeldDraw);
    EXPECT_LE(t, 6.0) << "the child waits too long to write";
  }
}

}  // namespace pinyin::test
