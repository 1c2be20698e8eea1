#pragma once
// The read page's loudness meter: a frozen animation whose frame follows the level reports.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"

namespace pinyin::readWrite::read {

// The meter's normalised time for a level report: 0 up to 30, then (level - 30) / 100; nothing
// for a report that is not a number.
std::optional<double> meterTime(std::string_view report);

class microCallback : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> map;

  void start() override;
  // While a read-aloud holds the microphone its reports go to the check: the meter shows them too.
  void update() override;
  // Lets go of the microphone the meter opened.
  void onDestroy() override;
  // Level reports from the host bridge arrive under this name.
  void voiceChange(std::string report) { voiceCallback(std::move(report)); }
  void voiceCallback(std::string val);

 private:
  engine::Routine askForReports();
  std::string lastRecorded_;
};

}  // namespace pinyin::readWrite::read
