/*
 * Opens and closes the read-and-write panel and sets the two download covers from what is stored
 * on the device. The covers are a snapshot: they are worked out in start and again on each
 * opening, and do not follow a download that ends while the panel is open.
 */
#include "map/readManage.h"

#include "content/readDown.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/resources/Resources.h"
#include "frame/localPackages.h"

namespace pinyin::map {

engine::Ref<readManage> readManage::instance;

void readManage::start() {
  setCovers();
  instance = this;
}

void readManage::onDestroy() {
  // Cleared only while it still points here, so an old component going away does not wipe out a
  // newer one.
  if (instance.get() == this) instance = nullptr;
}

// A page counts as stored when the package that holds it is.
bool readManage::checkIsDownLoad(const std::string& path) { return readDown::isStored(world(), path); }

void readManage::setCovers() {
  // A fill of 0 removes the cover, 1 covers the whole button.
  if (auto* c = dydProgressObj.get()) c->setFillAmount(checkIsDownLoad("duyidu") ? 0 : 1);
  if (auto* c = xyxProgressObj.get()) c->setFillAmount(checkIsDownLoad("xieyixie") ? 0 : 1);
}

void readManage::openRead() {
  if (auto* panel = object().child(0)) panel->setActive(true);
  auto* a = object().getComponent<engine::AudioSource>();
  // The source is added once and reused on later openings, so repeated taps restart one sound
  // rather than stack several.
  if (!a) {
    a = object().addComponent<engine::AudioSource>();
    a->playOnAwake = false;
  }
  a->setClip(world().resources().load<engine::AudioClip>("setting/duyiduxieyixie/duyiduxieyixie"));
  a->setLoop(false);
  a->play();
  setCovers();
}

void readManage::closeRead() {
  if (auto* panel = object().child(0)) panel->setActive(false);
}

void registerReadManage(engine::TypeRegistry& r) {
  r.add<readManage>("pinyin.map.readManage")
      .field("dydProgressObj", &readManage::dydProgressObj)
      .field("xyxProgressObj", &readManage::xyxProgressObj)
      .method("openRead", &readManage::openRead)
      .method("closeRead", &readManage::closeRead);
}

}  // namespace pinyin::map
