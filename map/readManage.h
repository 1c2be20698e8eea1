#pragma once
// The map's read-and-write panel: two entry buttons for the read and write pages, each under a
// cover that is empty when the page's package is on the device and full when it is not.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace engine {
class TypeRegistry;
}

namespace pinyin::map {

class readManage : public engine::Component {
 public:
  static engine::Ref<readManage> instance;

  engine::Ref<engine::Image> dydProgressObj, xyxProgressObj;

  void start() override;
  void onDestroy() override;
  void openRead();
  void closeRead();
  // True when the package file data folder + "/" + path + ".tesmo" exists.
  bool checkIsDownLoad(const std::string& path);

 private:
  void setCovers();
};

// Registers the panel under its scene name "pinyin.map.readManage".
void registerReadManage(engine::TypeRegistry& r);

}  // namespace pinyin::map
