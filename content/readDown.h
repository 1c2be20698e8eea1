#pragma once
// Page buttons that fetch a package and open its scene: the read and write pages (readDown) and
// the test map (downLoad). A cover image shows the progress and whether a package is stored.
// The read page ("duyidu") and the write page ("xieyixie") are the two halves of one scene in one
// package, "duyidu": fetching either page stores both, and the write page opens on its half.
#include <memory>
#include <string>

#include "content/PackageFetch.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class readDown : public engine::Component {
 public:
  engine::Ref<engine::Image> cover;  // filled 1 - progress while downloading
  void btnClick(std::string name);
  bool checkIsDownLoad(const std::string& name);

  // The package that holds a page ("xieyixie" gives "duyidu"); any other name is its own package.
  static std::string packageOf(const std::string& page);
  // Whether the package of a page is stored in the data folder.
  static bool isStored(engine::World& world, const std::string& page);
  // The page last opened from its button; the page scene shows its half.
  static inline std::string openedPage;
  void update() override;
  void onDestroy() override;  // leaving the page ends its download

 protected:
  engine::Routine checkVersionAndDownload(std::string name, std::string scene, std::string title, bool autoPlay);
  std::shared_ptr<PackageFetch> fetch_;
  engine::RoutineHandle running_;
};

class downLoad : public readDown {
 public:
  std::string abResName;
  std::string taegetScenseName;
  void btnClick(std::string name);
};

}  // namespace pinyin
