/*
 * Turns loudness reports into a position within an animation held at speed 0. Reports come through
 * voiceChange() or, during a recording, from update() polling the recorder; both routes end in
 * voiceCallback(), which seeks the current state to the time meterTime() gives.
 */
#include "games/readWrite/read/microCallback.h"

#include <cmath>
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "lessonkit/microContrl.h"
#include "net/mySdk.h"

namespace pinyin::readWrite::read {

std::optional<double> meterTime(std::string_view report) {
  std::optional<double> level = engine::parseDouble(report);
  if (!level || !std::isfinite(*level)) return std::nullopt;
  // A level of 80 gives 0.5 and 130 gives 1.
  return *level <= 30 ? 0.0 : (*level - 30) / 100;
}

void microCallback::start() {
  if (!map) map = object().find("map");
  if (auto* a = map ? map->getComponent<engine::Animator>() : nullptr) a->setSpeed(0);
  startRoutine(askForReports());
}

void microCallback::update() {
  auto* mic = microContrl::instance.get();
  if (!mic || !mic->isRecording) {
    // Forgetting the last report lets the next recording's first one through even if its text is
    // the same.
    lastRecorded_.clear();
    return;
  }
  if (mic->Val.empty() || mic->Val == lastRecorded_) return;
  lastRecorded_ = mic->Val;
  voiceCallback(mic->Val);
}

void microCallback::onDestroy() {
  // Has to name the same object that askForReports() passed to voiceStart.
  if (auto* sdk = mySdk::instance.get()) sdk->voiceRelease(&object());
}

engine::Routine microCallback::askForReports() {
  engine::Log::info("invoke");
  try {
    if (auto* sdk = mySdk::instance.get()) sdk->voiceStart(&object());
  } catch (const std::exception& e) {
    // A failed start is only logged, so the exception doesn't leave the routine.
    engine::Log::error(std::string("语音调用失败：") + e.what());
  }
  co_await engine::seconds(5);
}

void microCallback::voiceCallback(std::string val) {
  std::optional<double> t = meterTime(val);
  auto* a = map ? map->getComponent<engine::Animator>() : nullptr;
  if (!t || !a) return;
  a->play(a->currentStateName(), *t);
}

}  // namespace pinyin::readWrite::read
