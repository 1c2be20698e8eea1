#pragma once
// The app's self-update: the version check against the resource host, the offer panel, the
// package download with progress and the hand-over to the host's installer.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"

namespace pinyin {

class updateCtrl : public engine::Component {
 public:
  // major.minor[.build[.revision]]; a missing component is -1, so 1.2 is lower than 1.2.0.
  using Version = std::array<int, 4>;
  // Two to four dot-separated whole numbers; none otherwise.
  static std::optional<Version> parseVersion(const std::string& text);
  // Negative, zero or positive as a is lower than, equal to or higher than b.
  static int compareVersions(const Version& a, const Version& b);

  engine::Ref<engine::SceneObject> updatePanel;            // the first child
  engine::Ref<engine::SceneObject> downLoadButton;         // "upgrade"
  engine::Ref<engine::SceneObject> downLoadProgressPanel;  // "loading"
  engine::Ref<engine::SceneObject> downLoadProgress;       // "loading/down_load"
  engine::Ref<engine::SceneObject> downLoadText;           // "loading/Text"
  engine::Vec2 progressSize;
  std::shared_ptr<engine::HttpTransfer> downRes;

  void start() override;
  void update() override;

  engine::Routine checkVersion();
  void initDownLoad();
  void startDwonLoad();
  void closeUpdate(bool val);

  // The build's folder on the resource host ("" for builds without the check).
  static std::string packageFolder();
  std::string localPackagePath() const;

 private:
  engine::Routine downLoad();
  void checkFailed(const std::string& reason);
  // Removes the partial download and the metadata it was for.
  void dropPartial();
  engine::RoutineHandle download_;
  // The host's metadata text when the offer was shown, and what its element 0 says of the
  // package: the byte size and SHA-256 (each optional; 0 and "" when not given).
  std::string metadata_;
  uint64_t expectedSize_ = 0;
  std::string expectedDigest_;
};

}  // namespace pinyin
