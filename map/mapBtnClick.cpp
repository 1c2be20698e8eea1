/*
 * Takes a tap on a lesson button through to the lesson's content. The click handler turns the
 * grandparent's name into a key, looks the lesson up, asks TipNum whether it may be played, and
 * starts checkResVer only when it may. That routine asks the server for the lesson's version file:
 * an answer leads to the download panel, no answer to the stored package or a toast.
 */
#include "map/mapBtnClick.h"

#include "content/PackageFetch.h"
#include "content/downMain.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "frame/GLOBAL_CONST.h"
#include "frame/globalData.h"
#include "frame/loadingMain.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "progress/TipNum.h"

namespace pinyin {

std::string mapBtnClick::lessonKey() const {
  engine::SceneObject* parent = object().parent();
  engine::SceneObject* grand = parent ? parent->parent() : nullptr;
  if (!grand) return {};
  const std::string& n = grand->name();
  size_t first = n.find('_');
  if (first == std::string::npos) return {};
  // A third piece is cut off: "map_a1_btn" gives "a1", and "map_a1" gives "a1" as well, since the
  // rest is taken when no second "_" follows.
  size_t second = n.find('_', first + 1);
  return n.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void mapBtnClick::opcenScenseClick() {
  auto* tips = TipNum::instance.get();
  auto* g = globalData::instance.get();
  if (!tips || !g) return;
  if (!tips->isClick) return;
  // The tap is spent before startScense is looked at, so a tap that stops there uses it up too.
  tips->isClick = false;
  if (!g->startScense) return;
  // Held down during the access check; each way out below raises it again, and a new exit must do
  // the same or later taps end at the check above.
  g->startScense = false;
  std::string key = lessonKey();
  engine::Log::info("scense name == " + key);
  auto scene = g->sceneFor(key);
  if (!scene) {
    engine::Log::error("no lesson for key " + key);
    g->startScense = true;
    return;
  }
  int r = tips->CanPlay(*scene);
  if (r == -1) {
    engine::Log::info("输出-1，游玩次数用完");
    tips->openoverWindow();
    g->startScense = true;
  } else if (r == 0) {
    engine::Log::info("输出0，未按顺序游玩");
    tips->openTipSetting();
    g->startScense = true;
  } else {
    engine::Log::info("输出1，正常进入");
    g->startScense = true;
    startRoutine(checkResVer(*scene));
  }
}

engine::Routine mapBtnClick::checkResVer(std::string scenseName) {
  engine::HttpRequest r;
  r.url = GLOBAL_CONST::RESOURSE_PATH + scenseName + "Ver.conf";
  r.timeoutSeconds = 30;
  auto reply = co_await httpRequest::call(world(), std::move(r));
  // Only the fact of an answer counts here; the body is not read.
  if (reply.ok) {
    // The button's first child serves as its download panel: built on the first tap, shown again
    // on later ones.
    if (object().childCount() == 0) {
      auto tpl = world().resources().load<engine::Template>("framwork/perfab/pinyin_down");
      if (!tpl) {
        engine::Log::error("download panel template missing");
        co_return;
      }
      engine::SceneObject* panel = world().instantiate(*tpl, &object());
      panel->setName(scenseName);
      if (auto* d = panel->getComponent<downMain>()) {
        d->scName = scenseName;
        d->loadingText = loadingText;
      }
    } else {
      engine::SceneObject* panel = object().child(0);
      panel->setActive(true);
      // A panel left open after a failed download checks again.
      if (auto* d = panel->getComponent<downMain>(); d && !d->checking()) d->downStart();
    }
    co_return;
  }
  engine::Log::warning("version file unreachable: " + reply.text);
  if (engine::files::exists(packageFile(world(), scenseName))) {
    if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName(scenseName, loadingText, false, scenseName);
  } else if (auto* sdk = mySdk::instance.get()) {
    sdk->showAndroidToast("加载失败！请检查网络设置");
  }
}

}  // namespace pinyin
