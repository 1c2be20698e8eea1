/*
 * Opens a page or test scene from its button, fetching the package first when needed. A click
 * starts one routine on running_, which awaits the shared package check and then asks loadingMain
 * for the scene; further clicks are ignored until it ends. update uncovers the button from fetch_
 * as the bytes arrive.
 */
#include "content/readDown.h"

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "frame/loadingMain.h"

namespace pinyin {

std::string readDown::packageOf(const std::string& page) { return page == "xieyixie" ? "duyidu" : page; }

bool readDown::isStored(engine::World& world, const std::string& page) {
  return engine::files::exists(packageFile(world, packageOf(page)));
}

bool readDown::checkIsDownLoad(const std::string& name) {
  bool stored = isStored(world(), name);
  // During a download update drives the cover, so this check must not reset it.
  if (auto* c = cover.get(); c && !(fetch_ && fetch_->downloading)) c->setFillAmount(stored ? 0 : 1);
  return stored;
}

void readDown::btnClick(std::string name) {
  if (name.empty() || !running_.done()) return;
  openedPage = name;
  std::string package = packageOf(name);
  engine::Log::info("page " + name + ": package " + package + (isStored(world(), name) ? " stored" : " to fetch"));
  // The scene is named after the package: a click on "xieyixie" loads "duyidu", and openedPage
  // alone still tells which half was asked for.
  running_ = startRoutine(checkVersionAndDownload(package, package, "", false));
}

void downLoad::btnClick(std::string) {
  if (abResName.empty() || !running_.done()) return;
  running_ = startRoutine(checkVersionAndDownload(abResName, taegetScenseName, "", true));
}

engine::Routine readDown::checkVersionAndDownload(std::string name, std::string scene, std::string title,
                                                  bool autoPlay) {
  fetch_ = std::make_shared<PackageFetch>();
  auto fetch = fetch_;
  co_await pinyin::checkVersionAndDownload(&world(), name, fetch);
  if (!fetch->ready) {
    engine::Log::error("Download Error:" + fetch->error);
    co_return;
  }
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(scene, title, autoPlay, name);
}

void readDown::onDestroy() {
  running_.stop();
  if (fetch_) fetch_->abort();
}

void readDown::update() {
  if (fetch_ && fetch_->downloading)
    if (auto* c = cover.get()) c->setFillAmount(1 - fetch_->progress());
}

}  // namespace pinyin
