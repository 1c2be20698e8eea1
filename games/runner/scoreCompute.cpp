/*
 * Keeps the score panel and chooses the scene that follows it. The player reaches the component
 * through instance, opens the panel with toggleScoreBox() and fills it with computeScore(). The
 * two exits go through loadingMain, either back to the menu or on to the next group in senseList.
 */
#include "games/runner/scoreCompute.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "frame/loadingMain.h"
#include "games/runner/groupFetch.h"

namespace pinyin::pingyin {

engine::Ref<scoreCompute> scoreCompute::instance;

const std::vector<std::string>& groupList() {
  // The order matters: OpenNextSense() opens the entry after the current scene's name.
  static const std::vector<std::string> list = {"danyunmu",    "shenmu",     "fuyunmu",
                                                "qianbiyunmu", "houbiyunmu", "zhengtiyinjie"};
  return list;
}

std::string scoreText(int right, int sum) {
  if (sum <= 0) return "0分";
  char buf[64];
  // The cast comes first because integer division would turn 5 of 6 into 0. This gives
  // 83.3333333333333分, where shownScoreText() gives 83分.
  std::snprintf(buf, sizeof buf, "%.15g", static_cast<double>(right) / sum * 100);
  return std::string(buf) + "分";
}

std::string shownScoreText(int right, int sum) {
  if (sum <= 0) return "0分";
  // lround takes halves away from zero: 1 of 8 is 12.5 and shows as 13分.
  return std::to_string(std::lround(static_cast<double>(right) / sum * 100)) + "分";
}

namespace {
engine::Text* textAt(engine::SceneObject& o, const char* path) {
  engine::SceneObject* t = o.find(path);
  return t ? t->getComponent<engine::Text>() : nullptr;
}
}  // namespace

void scoreCompute::start() {
  instance = this;
  // Labels already set are kept. One that is not found stays null, and computeScore() skips it.
  if (!rightText) rightText = textAt(object(), "Panel/Image/right/Text");
  if (!errorText) errorText = textAt(object(), "Panel/Image/error/Text");
  if (!sumText) sumText = textAt(object(), "Panel/Image/sum/score");
  if (!scoreTextLabel) scoreTextLabel = textAt(object(), "Panel/Image/score");
}

void scoreCompute::onDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void scoreCompute::toggleScoreBox(bool on) {
  // The panel is the first child, so hiding it leaves this object and its component active.
  if (engine::SceneObject* panel = object().child(0)) panel->setActive(on);
}

void scoreCompute::computeScore(int right, int err, int sum) {
  if (auto* t = rightText.get()) t->text = std::to_string(right);
  if (auto* t = errorText.get()) t->text = std::to_string(err);
  if (auto* t = sumText.get()) t->text = std::to_string(sum);
  if (auto* t = scoreTextLabel.get()) t->text = shownScoreText(right, sum);
}

void scoreCompute::closeScoreComput() {
  if (auto* loading = loadingMain::instance.get()) loading->loadScenseSyncByName("menue", "", true, "");
}

void scoreCompute::OpenNextSense() {
  auto* loading = loadingMain::instance.get();
  if (!loading) return;
  engine::Scene* scene = world().activeScene();
  std::string name = scene ? scene->name() : "";
  // From shenmu this leads to fuyunmu. A scene not in the list goes to the menu, as the last one
  // does.
  auto it = std::find(senseList.begin(), senseList.end(), name);
  // After the last group the menu opens again.
  if (it == senseList.end() || it + 1 == senseList.end()) {
    loading->loadScenseSyncByName("menue", "", true, "");
    return;
  }
  // When fetchAndOpen() returns false, the scene is loaded directly here.
  if (!fetchAndOpen(&object(), *(it + 1))) loading->loadScenseSyncByName(*(it + 1), "", false, *(it + 1));
}

}  // namespace pinyin::pingyin
