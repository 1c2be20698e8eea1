#pragma once
// A level meter on the engine's own microphone: fills an image with the loudness for 8 seconds.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class MKF : public engine::Component {
 public:
  std::vector<std::string> Devices;
  std::vector<std::string> micRecord;  // one recording per device (by device name)
  engine::Ref<engine::Image> mkf;
  engine::Ref<engine::SceneObject> game;

  void GetMKF();
  void gatmkf();
  float GetVolume();

 private:
  engine::Routine metering();
};

}  // namespace pinyin
