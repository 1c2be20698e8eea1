/*
 * Shows the level of the first listed microphone on an image for about 8 seconds of world time.
 * gatmkf lists the devices, starts the first and launches metering, which reads GetVolume once a
 * frame and ends the recording afterwards.
 */
#include "lessonkit/MKF.h"

#include <algorithm>

#include "engine/audio/Microphone.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "net/mySdk.h"

namespace pinyin {

void MKF::GetMKF() {
  if (auto* sdk = mySdk::instance.get()) sdk->initPermission(0);
}

void MKF::gatmkf() {
  Devices = engine::Microphone::devices();
  if (Devices.empty()) {
    engine::Log::error("找不到麦克风");
    return;
  }
  micRecord.assign(Devices.size(), std::string());
  for (size_t i = 0; i < Devices.size(); ++i)
    engine::Log::info("获取到的麦克风===i：" + std::to_string(i) + "==名字：" + Devices[i]);
  if (engine::Microphone::start(Devices[0], 999, 44100)) micRecord[0] = Devices[0];
  startRoutine(metering());
}

engine::Routine MKF::metering() {
  if (auto* g = game.get()) g->setActive(true);
  double timer = 0;
  while (timer < 8) {
    if (auto* m = mkf.get()) m->setFillAmount(GetVolume());
    co_await engine::nextFrame();
    timer += world().time().deltaTime();
  }
  if (!Devices.empty()) engine::Microphone::end(Devices[0]);
  if (auto* g = game.get()) g->setActive(false);
}

float MKF::GetVolume() {
  if (Devices.empty() || !engine::Microphone::isRecording(Devices[0])) return 0;
  // Position 1000 gives start 871, so 128 samples up to 998 are read, all behind the recording
  // position. Just after the start the difference is negative, as 50 gives -79, and the window
  // begins at sample 0.
  int start = engine::Microphone::position(Devices[0]) - 129;
  if (start < 0) start = 0;
  auto window = engine::Microphone::samples(Devices[0], start, 128);
  float peak = window.empty() ? 0 : window[0];
  for (float s : window) {
    engine::Log::info("tempMax的值==" + std::to_string(s));
    peak = std::max(peak, s);  // signed, as the meter has always read it
  }
  float level = peak * 99;
  engine::Log::info("麦克风音量：" + std::to_string(level));
  return level;
}

}  // namespace pinyin
