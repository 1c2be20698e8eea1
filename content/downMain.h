#pragma once
// The download panel under a lesson button: version check, download with progress, hand-over.
#include <memory>
#include <string>

#include "content/PackageFetch.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class downMain : public engine::Component {
 public:
  std::string scName;
  std::string loadingText;
  std::shared_ptr<engine::HttpTransfer> scense;

  void start() override;
  void update() override;
  void onDestroy() override;  // leaving the map ends the download
  void downStart();
  void downCancle();
  void updateDownloadText(std::string text);
  bool checking() const { return !check_.done(); }

 private:
  engine::Routine checkResourse(std::string name);
  engine::SceneObject* panel() const { return object().child(0); }
  engine::RoutineHandle check_;
  std::shared_ptr<PackageFetch> fetch_;
};

}  // namespace pinyin
