#pragma once
// What the lessons o, e, i, u and ü share: the lesson controller (one child of the lesson object
// shown at a time), the direct-recording step, the video step, the skip control, the closing
// narration, the writing steps and the final drag game. Each lesson derives its own types from
// these and registers them under its own group.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/video/VideoPlayer.h"
#include "lessons/vowels/VowelLesson.h"

namespace pinyin::vowels {

// The lesson controller on the lesson object.
class familyMain : public engine::Component {
 public:
  // The live controller of whichever of the five lessons is loaded.
  static inline engine::Ref<familyMain> active;

  engine::Ref<engine::SceneObject> audioComp;
  std::vector<engine::Ref<engine::SceneObject>> scenseList;
  int currentScenseIndex = 0;
  std::vector<ClipPtr> touchComp;
  int speakTime = 0;
  int tapTime = 0;
  ClipPtr mcir__good, micro_no;
  std::shared_ptr<engine::Sprite> videoPlaySprite, videoPauseSprite;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void nextScense();
  void playAudios(std::vector<ClipPtr> clips);
  void playAudio(engine::AssetPtr clip);
  void stopAudios();

  // An interaction or a spoken answer: the lesson's counters, mirrored into the lesson kit's
  // counters so any star screen of the scene shows the same numbers.
  void addTap();
  void addSpeak();
  engine::AudioSource& player();
  // The clip field of that name, or null.
  ClipPtr clip(const std::string& name) const;
  // The storage of a clip field (registered per lesson by name).
  ClipPtr* slot(const std::string& name) { return &clips_[name]; }

 private:
  std::map<std::string, ClipPtr> clips_;

  engine::RoutineHandle narration_;
};

// Plays the named clip of the live lesson through its narration routine.
void say(const std::string& clipName);
// Shows or hides a sibling of o by name.
void showSibling(engine::SceneObject& o, const std::string& name, bool show);
// The first animator of o (nullptr without one).
engine::Animator* animatorOf(engine::SceneObject* o);
// Stops o's animation (speed 0) or plays it on (speed 1).
void setAnimSpeed(engine::SceneObject* o, float speed);

// Direct recording: the step runs the host recorder itself, two windows of 5 seconds. Each window
// opens once the lesson's voice has asked (the step's ask, then the try-again line) and shows the
// step's child "listening" while it lasts; only reports inside a window count. The bar "map"
// follows every report. A pass shows the step's child "passed" when it has one (what the loud
// answer brings about).
class microCallback : public engine::Component {
 public:
  static constexpr double kWindow = 5;
  // Longest wait for the lesson's voice to finish before a window opens anyway.
  static constexpr double kAskLimit = 20;
  // The step's ask starts within this time of the step showing.
  static constexpr double kAskStart = 0.4;
  bool isResoleRecorder = false;
  int time = 0;
  engine::Ref<engine::SceneObject> map;
  engine::Ref<engine::SceneObject> listening;

  void start() override;
  // The host bridge's reports reach the step under this name.
  void voiceChange(std::string report);
  void voiceCallback(std::string report);
  // The report as the step reads it; nothing for one it does not take.
  virtual std::optional<float> level(const std::string& report) const { return loudness(report); }

 protected:
  // False where the step's first recorder start is left to the listening routine.
  virtual bool startsRecorderAtOnce() const { return true; }

 private:
  engine::Routine listen();
  void recorderStart();
  void recorderPause();
  void showListening(bool on);
  // The lesson's voice (or the step's own) is still speaking.
  bool voiceSounds();
  bool open_ = false;  // a window is open
};

// A video step: moves on when the playback time and the length agree in whole seconds.
class videoControl : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> player;
  double length = 0;
  bool isNext = false;

  void start() override;
  void update() override;
  void videoPause();
  void openControl();
  void openNextScense();
};

// A skip control: pauses the video of "video/videoPlayer" under its grandparent and advances.
class nextBtn : public engine::Component {
 public:
  void nextBtnClick();
};

// On the object "goodgame": speaks the lesson's closing clip when it starts.
class goodgame : public engine::Component {
 public:
  void start() override;
};

// Allows writing once a clip has been spoken (clipName) or 0.2 s after the step starts (no clip).
class writingStart : public engine::Component {
 public:
  void start() override;
  void setDrawEnable();

 protected:
  virtual std::string clipName() const { return ""; }
};

// The completion handlers of a writing step: handler k speaks its clip, gives a star, counts, and
// after the clip goes to the next stroke or, after the last, advances the lesson.
class bihuaSteps : public engine::Component {
 public:
  enum class Count { Tap, Speak, None };
  // Handler for stroke k (from 1).
  void strokeDone(int k);

 protected:
  virtual std::string clipFor(int k) const = 0;
  virtual Count countFor(int) const { return Count::Tap; }
  // Separate marks hide the finished one; strokes of one letter stay.
  virtual bool separateMarks() const { return true; }

 private:
  engine::Routine afterStroke(ClipPtr clip);
};

// The final drag game's letter: asks for the drag when it starts; on arrival praises, moves onto
// targetPosi and, after a wait, ends the lesson (finish()).
class dragLetter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> targetPosi;
  void start() override;
  void touchComp();
  // Index into n praise clips: any but the last; the only one when there is one.
  static std::optional<size_t> praiseIndex(size_t n);

 protected:
  virtual std::string askClip() const = 0;
  virtual double waitSeconds() const { return 1.5; }
  virtual void arrived() {}
  virtual void finish() = 0;
  // The closing rating (the lesson's one star screen), once the stars given have landed.
  void openRating();

 private:
  engine::Routine afterWait();
  bool arrived_ = false;
};

// A member of a base class as a member of T, for registering inherited fields.
template <typename T, typename M, typename B>
M T::*own(M B::*member) {
  return member;
}

// Registers a lesson controller's common fields and methods and its clip fields.
template <typename T>
engine::TypeBuilder<T>& mainFields(engine::TypeBuilder<T>& b, const std::vector<std::string>& clipNames) {
  b.field("audioComp", own<T>(&T::audioComp))
      .field("currentScenseIndex", own<T>(&T::currentScenseIndex))
      .field("touchComp", own<T>(&T::touchComp))
      .field("mcir__good", own<T>(&T::mcir__good))
      .field("micro_no", own<T>(&T::micro_no))
      .field("videoPlaySprite", own<T>(&T::videoPlaySprite))
      .field("videoPauseSprite", own<T>(&T::videoPauseSprite))
      .method("nextScense", &T::nextScense)
      .method("playAudios", &T::playAudio)
      .method("stopAudios", &T::stopAudios);
  for (const auto& name : clipNames)
    b.info().fields.push_back(
        engine::FieldInfo{name,
                          [name](engine::Component& c, const nlohmann::json& j, engine::LoadContext& ctx) {
                            if (auto* slot = static_cast<T&>(c).slot(name))
                              engine::FieldCodec<ClipPtr>::load(*slot, j, ctx);
                          },
                          [name](engine::Component& d, const engine::Component& s, engine::CloneContext& ctx) {
                            auto* to = static_cast<T&>(d).slot(name);
                            auto* from = const_cast<T&>(static_cast<const T&>(s)).slot(name);
                            if (to && from) engine::FieldCodec<ClipPtr>::copy(*to, *from, ctx);
                          },
                          {}});
  return b;
}

// Registers one event method per clip name that speaks that clip (skipping names in `except`).
template <typename T>
void clipEvents(engine::TypeBuilder<T>& b, const std::vector<std::string>& clipNames,
                const std::vector<std::string>& except = {}) {
  for (const auto& name : clipNames) {
    bool skip = false;
    for (const auto& e : except) skip = skip || e == name;
    if (skip) continue;
    b.info().methods.push_back(
        {name, engine::ArgKind::None, [name](engine::Component&, const engine::Value&) { say(name); }});
  }
}

}  // namespace pinyin::vowels

namespace pinyin::vowels {

// Event-method bodies several lessons share.
// Stops o's own animation and shows its child "dym_o_btn" (the button to go on).
void scense01AnimaStop(engine::SceneObject& o);
// Shows o's child "goodgame".
void openGooodGame(engine::SceneObject& o);
// Hides o and shows its sibling "u_mofashi_gohome2".
void gohomeExchange(engine::SceneObject& o);
// Registers o with the read-aloud check under the two answer names.
void openMicro(engine::SceneObject& o, const std::string& pass, const std::string& fail);
// Another attempt after a failed one: the lesson's try-again voice (micro_no), then the read-aloud
// check again for owner's object, unless its step has ended meanwhile.
void askAgain(engine::Component& owner, const std::string& pass, const std::string& fail);
// The active scene's name ("" without one).
std::string activeSceneName(engine::World& w);

}  // namespace pinyin::vowels

namespace pinyin::vowels {

// Registers a lesson's direct-recording step, video step and skip control.
template <typename Mic, typename Video, typename Skip>
void registerCommon(engine::TypeRegistry& r, const std::string& group) {
  r.add<Mic>(group + "microCallback")
      .field("map", own<Mic>(&Mic::map))
      .method("voiceChange", &Mic::voiceChange)
      .method("voiceCallback", &Mic::voiceCallback);
  r.add<Video>(group + "videoControl")
      .method("videoPause", &Video::videoPause)
      .method("openControl", &Video::openControl)
      .method("openNextScense", &Video::openNextScense);
  r.add<Skip>(group + "nextBtn").method("nextBtnClick", &Skip::nextBtnClick);
}

template <typename T>
void registerDrag(engine::TypeRegistry& r, const std::string& name) {
  r.add<T>(name).field("targetPosi", own<T>(&T::targetPosi)).method("touchComp", &T::touchComp);
}

}  // namespace pinyin::vowels

namespace pinyin::vowels {
// Plays the lesson's clip of that name through the background music's tap sound player; an error
// there is logged and ignored.
void tapSound(const std::string& clipName);
}  // namespace pinyin::vowels
