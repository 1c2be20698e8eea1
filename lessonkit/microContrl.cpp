/*
 * Runs one read-aloud attempt at a time. starRecoder() stores the asker with its pass and fail
 * message names and requests permission; TostarRecoder() copies that request into members, opens
 * the panel and starts the recorder and the countdown. voiceChange() counts loud reports
 * meanwhile, and countdown() sends the verdict when the window ends. A second timer, Close(), ends
 * the attempt through next() if the countdown has not. stopRecorder() on its own cancels without
 * an answer, while next() and skipMicro() give the fail answer.
 */
#include "lessonkit/microContrl.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Random.h"
#include "engine/render/SortingOrder.h"
#include "engine/resources/Resources.h"
#include "net/mySdk.h"
#include "progress/learningEvents.h"
#include "progress/scoreMain.h"
#include "settings/backSound.h"

namespace pinyin {

namespace {
// %g keeps the log short: 60 prints as "60", where std::to_string would give "60.000000".
std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

// The panel outlives scene changes but the main camera may not, so the camera is looked up anew at
// start, on enabling and before each recording.
void microContrl::attachCanvas() {
  if (auto* canvas = object().getComponent<engine::Canvas>()) {
    canvas->sortingLayerName = "uiButtoms";
    canvas->worldCamera = engine::Camera::main(world());
  }
}

void microContrl::onEnable() {
  if (instance.get() == this) attachCanvas();
}

// The fill image sits on the second child of map. A missing link gives null, which the callers
// test for.
engine::Image* microContrl::meter() const {
  auto* m = map.get();
  auto* fill = m ? m->child(1) : nullptr;
  return fill ? fill->getComponent<engine::Image>() : nullptr;
}

void microContrl::showLevel(double normalizedTime) {
  auto* m = map.get();
  auto* anim = m ? m->getComponent<engine::Animator>() : nullptr;
  if (!anim) return;
  std::string state = anim->currentStateName();
  // With no current state to name, the controller's default state is used; a negative index means
  // there is none to show.
  if (state.empty()) {
    int i = anim->controller.defaultStateIndex();
    if (i < 0) return;
    state = anim->controller.states[static_cast<size_t>(i)].name;
  }
  anim->play(state, normalizedTime);
}

void microContrl::start() {
  if (auto* canvas = object().getComponent<engine::Canvas>()) {
    canvas->renderMode = engine::Canvas::Overlay;
    canvas->sortingOrder = engine::SortingOrder::FrameOverlay + 2 * engine::SortingOrder::Step;
  }
  // These three are taken by position, so the order of the children matters; the other parts are
  // found by name.
  Mkf = object().child(0);
  Micro_yes = object().child(1);
  Micro_no = object().child(2);
  Tip = object().find("Tip");
  refused = object().find("refused");
  if (auto* panel = Mkf.get()) {
    nextObject = panel->find("close");
    if (auto* inner = panel->child(0)) {
      map = inner->find("map");
      if (auto* loading = inner->find("micro_loading"))
        if (auto* bar = loading->child(0)) jindutiao = bar->getComponent<engine::Image>();
    }
  }
  instance = this;
  world().dontDestroyOnLoad(&object());
  attachCanvas();

  if (auto* m = meter()) m->setFillAmount(0);
  showLevel(0);
  for (auto* o : {Micro_yes.get(), Micro_no.get()}) {
    if (!o) continue;
    auto* a = o->getComponent<engine::AudioSource>();
    if (!a) a = o->addComponent<engine::AudioSource>();
    // playFeedback() relies on this: it starts a clip by showing its object, without calling
    // play().
    a->playOnAwake = true;
    o->setActive(false);
  }
  audioClips_yes = world().resources().loadAll<engine::AudioClip>(audioPath_yes);
  audioClips_no = world().resources().loadAll<engine::AudioClip>(audioPath_no);
  if (!audioClips_yes.empty())
    if (auto* o = Micro_yes.get())
      o->getComponent<engine::AudioSource>()->setClip(
          audioClips_yes[engine::Random::range(0, static_cast<int>(audioClips_yes.size()))]);
  if (auto* t = Tip.get()) t->setActive(false);
  if (auto* r = refused.get()) r->setActive(false);
  microTipNum = 0;
  if (auto* n = nextObject.get()) n->setActive(false);
}

void microContrl::starRecoder(engine::SceneObject* asker, const std::string& pass, const std::string& fail) {
  // There is a single request slot, so a later call replaces an earlier one. A recording already
  // running is not affected, because it answers through its own copies.
  g = asker;
  fnName = pass;
  completFnName = fail;
  if (auto* sdk = mySdk::instance.get()) sdk->initPermission(0);
}

void microContrl::starRecoder(engine::SceneObject* asker, const std::string& pass, const std::string& fail,
                              float seconds) {
  // Written this way round so that NaN is refused too. The value later divides the remaining time
  // in countdown().
  if (!(seconds > 0)) {
    engine::Log::error("read-aloud window must be positive: " + fmt(seconds));
    return;
  }
  // The length stays in force for later requests that give none.
  waitForSecond = seconds;
  starRecoder(asker, pass, fail);
}

void microContrl::TostarRecoder() {
  engine::Log::info("开始录音");
  // A second start would overwrite the recorder handle and leave the first countdown running with
  // nothing able to stop it.
  if (isRecording) {
    engine::Log::error("录音重复调用");
    return;
  }
  if (!g) {
    engine::Log::error("获取回调物体失败");
    return;
  }
  if (fnName.empty()) {
    engine::Log::error("改变事件注册失败");
    return;
  }
  if (completFnName.empty()) {
    engine::Log::error("完成事件注册失败");
    return;
  }
  if (auto* r = refused.get()) r->setActive(false);
  attachCanvas();
  openMicro();
  if (auto* music = backSound::instance.get()) music->stopPlayAudio();
  changeCallbackObj = g;
  changeCallbackFnName = fnName;
  completeCallbackFnName = completFnName;
  if (auto* sdk = mySdk::instance.get()) sdk->voiceStart(&object());
  isRecording = true;
  recorder = startRoutine(countdown());
}

void microContrl::AndroidControlTip() {
  microTipNum += 1;
  engine::Log::info("麦克风权限没打开，microTipNum++" + std::to_string(microTipNum));
  // Refusals one to three only count; the fourth shows Tip and starts the count over.
  if (microTipNum > 3) {
    if (auto* t = Tip.get()) t->setActive(true);
    microTipNum = 0;
  }
  // The asker would hear nothing and wait forever: show it the way on.
  if (g && !isRecording)
    if (auto* r = refused.get()) r->setActive(true);
  // Whatever this refusal showed belongs to the asker's step.
  if (g) {
    tipOwner_ = g;
    tipOwned_ = true;
  }
}

void microContrl::hideTips() {
  if (auto* t = Tip.get()) t->setActive(false);
  if (auto* r = refused.get()) r->setActive(false);
  tipOwner_.reset();
  tipOwned_ = false;
}

void microContrl::update() {
  if (!tipOwned_) return;
  auto* owner = tipOwner_.get();
  // An owner that is gone reads as null, just like one never set; tipOwned_ tells the two apart.
  if (owner && owner->activeInHierarchy() && !owner->markedForDestroy()) return;
  engine::Log::info("朗读步骤已结束，隐藏麦克风提示");
  hideTips();
}

void microContrl::skipMicro() {
  if (auto* r = refused.get()) r->setActive(false);
  // A running attempt gets its answer from countdown() or next(), so answering here as well would
  // make two.
  if (isRecording) return;
  engine::Log::info("麦克风没有打开，跳过朗读");
  // Copied out because the request is cleared before the message is sent. The asker's handler can
  // then place a new request without having it wiped.
  engine::Ref<engine::SceneObject> asker = g;
  std::string fail = completFnName;
  // Answered: a permission granted late starts nothing for it.
  g.reset();
  fnName.clear();
  completFnName.clear();
  if (auto* a = asker.get(); a && !fail.empty()) world().sendMessage(*a, fail);
}

void microContrl::voiceChange(std::string report) {
  Val = report;
  auto parsed = engine::parseDouble(report);
  if (!parsed) {
    engine::Log::error("loudness report is not a number: " + report);
    return;
  }
  float v = static_cast<float>(*parsed);
  auto loudest = loudestVal.empty() ? std::nullopt : engine::parseDouble(loudestVal);
  // Compared as numbers: as text, "9" would rank above "70".
  if (!loudest || *parsed > *loudest) loudestVal = report;
  showLevel(*parsed / 100.0);
  float fill = 0;
  if (auto* m = meter()) {
    // With valMine 35, a report of 75 fills (75 - 35) / 80 = 0.5 of the meter. Reports of 35 or
    // less leave the last fill standing.
    if (v > valMine) m->fillAmount = (v - valMine) / 80.0f;  // above 1 shows a full meter
    fill = m->fillAmount;
  }
  engine::Log::info("收到的声音：" + fmt(v) + "，收到的声音百分比：" + fmt(fill));
  // The report must exceed the limit, so 60 itself does not count. Counting ends at six, one more
  // than the five that countdown() asks for.
  if (v > static_cast<float>(voiceReturnValue) && !voiceIsReturn) {
    Micro_num += 1;
    engine::Log::info("大于指定值返回音量" + std::to_string(Micro_num));
    if (Micro_num >= 6) voiceIsReturn = true;
  }
}

engine::Routine microContrl::countdown() {
  double remaining = waitForSecond;
  // Running on to one frame below zero gives the bar a last update at or below zero before the
  // window closes.
  while (remaining >= -static_cast<double>(world().time().deltaTime())) {
    if (auto* bar = jindutiao.get()) bar->setFillAmount(static_cast<float>(remaining / waitForSecond));
    co_await engine::nextFrame();
    remaining -= world().time().deltaTime();
  }
  // The watchdog is stopped before the verdict; if it still fired, next() would send the asker a
  // second answer.
  StopClose();
  engine::Log::info("跳出循环，进度条结束,Micro_num值：" + std::to_string(Micro_num));
  learningEvents::readAloud(world(), Micro_num >= 5);
  // The answer must come before stopRecorder(), which clears the callback names and the loudest
  // report.
  if (Micro_num >= 5)
    voiceCallback();
  else
    voiceComplete();
  if (auto* music = backSound::instance.get()) music->goPlayAudio();
  // This stops the very routine it is called from, so it has to stay the last step.
  stopRecorder();
}

void microContrl::voiceCallback() {
  engine::Log::info("录音停止");
  // The loudest report of the window, not the last: a child who spoke and then fell silent
  // passed loud, though the window's last report is quiet.
  const std::string& report = loudestVal.empty() ? Val : loudestVal;
  if (auto* asker = changeCallbackObj.get()) world().sendMessage(*asker, changeCallbackFnName, report);
}

// Sent both for too few loud reports and when next() ends the attempt early; the message carries
// nothing to tell them apart.
void microContrl::voiceComplete() {
  engine::Log::info("录音停止");
  if (auto* asker = changeCallbackObj.get()) world().sendMessage(*asker, completeCallbackFnName);
}

// Resets the attempt but leaves g, fnName and completFnName alone, so TostarRecoder() can run
// again for the same asker.
void microContrl::clearRecording() {
  if (auto* m = meter()) m->setFillAmount(0);
  showLevel(0);
  isRecording = false;
  voiceIsReturn = false;
  Micro_num = 0;
  changeCallbackObj.reset();
  changeCallbackFnName.clear();
  completeCallbackFnName.clear();
  recorder = engine::RoutineHandle();
  Val.clear();
  loudestVal.clear();
}

void microContrl::stopRecorder() {
  // The asker stops its read-aloud (its step ends, or the scene changes): its tips go with it.
  hideTips();
  // An empty handle means no attempt is running, in which case the panel and the host recorder are
  // left untouched.
  bool empty = !recorder;
  engine::Log::info(std::string("停止录音==recorder判空：") + (empty ? "True" : "False"));
  if (empty) return;
  recorder.stop();
  closeMicro();
  if (auto* sdk = mySdk::instance.get()) sdk->voiceRelease(&object());
  clearRecording();
}

void microContrl::next() {
  if (auto* n = nextObject.get()) n->setActive(false);
  if (auto* music = backSound::instance.get()) music->goPlayAudio();
  // The countdown is stopped first so that it cannot answer too, and the fail answer goes out
  // before clearRecording() forgets the asker.
  if (recorder) recorder.stop();
  voiceComplete();
  closeMicro();
  auto* sdk = mySdk::instance.get();
  if (!sdk || !sdk->hasHost()) engine::Log::warning("停止录音失败");
  if (sdk) sdk->voiceRelease(&object());
  clearRecording();
}

engine::Routine microContrl::Close() {
  int i = 0;
  // Counts whole seconds, so it fires at least one second after the window: 5 gives six waits, and
  // 2.5 gives four.
  while (i < waitForSecond + 1) {
    co_await engine::seconds(1);
    i += 1;
  }
  engine::Log::info("打开按钮");
  next();
}

void microContrl::openMicro() {
  if (auto* p = Mkf.get()) p->setActive(true);
  StartClose();
}

void microContrl::closeMicro() {
  if (auto* p = Mkf.get()) p->setActive(false);
}

void microContrl::StartClose() {
  _close.stop();  // one watchdog at a time
  _close = startRoutine(Close());
}

void microContrl::StopClose() {
  _close.stop();
  if (auto* n = nextObject.get()) n->setActive(false);
}

// Holds a Ref instead of a pointer, since the object may be destroyed during the wait.
engine::Routine microContrl::hideAfter(engine::Ref<engine::SceneObject> obj, double seconds) {
  double t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    t += world().time().deltaTime();
  }
  if (auto* o = obj.get()) o->setActive(false);
}

void microContrl::playFeedback(engine::SceneObject* obj, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                               const char* what) {
  if (!obj) return;
  if (clips.empty()) {
    engine::Log::warning(std::string("no ") + what + " clips");
    return;
  }
  auto clip = clips[engine::Random::range(0, static_cast<int>(clips.size()))];
  auto* a = obj->getComponent<engine::AudioSource>();
  if (a) a->setClip(clip);
  // Hiding first makes an object that is already visible go through activation again.
  obj->setActive(false);
  obj->setActive(true);  // the clip starts when shown
  // A null clip counts as length 0, so the object is hidden again without a wait.
  startRoutine(hideAfter(obj, clip ? clip->length : 0));
}

void microContrl::openMicro_yes() {
  playFeedback(Micro_yes.get(), audioClips_yes, "praise");
  // The star is created even when there was no clip to play.
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
}

void microContrl::openMicro_no() { playFeedback(Micro_no.get(), audioClips_no, "try-again"); }

void microContrl::controlTip(bool show) {
  if (auto* t = Tip.get()) t->setActive(show);
}

}  // namespace pinyin
