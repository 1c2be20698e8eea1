/*
 * Runs the package download of a lesson panel and hands over to the scene loader. start launches
 * one routine that awaits the shared package check; routine and update work on the same
 * PackageFetch, the first for its outcome, the second polling it for the progress display. A ready
 * package is opened through loadingMain and the panel then destroys itself, while a failed one
 * leaves the panel up.
 */
#include "content/downMain.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "frame/globalData.h"
#include "frame/loadingMain.h"
#include "net/mySdk.h"

namespace pinyin {

void downMain::start() { downStart(); }

void downMain::downStart() {
  if (checking()) return;
  fetch_ = std::make_shared<PackageFetch>();
  check_ = startRoutine(checkResourse(scName));
}

engine::Routine downMain::checkResourse(std::string name) {
  // The local copy keeps this fetch alive across the await, whatever happens to fetch_ meanwhile.
  auto fetch = fetch_;
  co_await checkVersionAndDownload(&world(), name, fetch);
  if (fetch->storageFull) {
    if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast("更新失败！设备存储空间不足");
  }
  if (!fetch->ready) {
    if (!fetch->storageFull)
      if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast("更新失败！请检查网络设置");
    co_return;  // the panel stays until it is closed
  }
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(name, loadingText, false, name);
  downCancle();
}

void downMain::update() {
  if (!fetch_) return;
  scense = fetch_->request;
  if (fetch_->versionCheckFailed && !fetch_->downloading) updateDownloadText("加载失败");
  float p = fetch_->progress();
  // Zero also stands for no running package request, so the last text and fill stay as they are.
  if (p <= 0) return;
  if (auto* p0 = panel()) {
    if (auto* fill = p0->find("Image"))
      if (auto* img = fill->getComponent<engine::Image>()) img->setFillAmount(p);
  }
  updateDownloadText(std::to_string(static_cast<int>(std::lround(p * 100))) + "%");
}

void downMain::updateDownloadText(std::string text) {
  if (text.empty()) return;
  if (auto* p = panel())
    if (auto* t = p->find("Text"))
      if (auto* label = t->getComponent<engine::Text>()) label->text = text;
}

void downMain::downCancle() {
  if (auto* g = globalData::instance.get()) g->startScense = true;
  check_.stop();
  if (fetch_) fetch_->abort();
  world().destroy(&object());
}

void downMain::onDestroy() {
  check_.stop();
  if (fetch_) fetch_->abort();
}

}  // namespace pinyin
