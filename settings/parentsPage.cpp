/*
 * Fills the parents' page with figures from the learning log and the player record, and starts the
 * literacy game on the wrong characters. openPage runs refresh, which reads both sources afresh
 * and writes charts and labels found by path under the page's object. The helpers at the top turn
 * stored lesson keys and the wrong-character list into readable pinyin. practiceWrong leaves the
 * page by closing the settings and handing over to the loader.
 */
#include "settings/parentsPage.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Widgets.h"
#include "frame/frameHooks.h"
#include "frame/loadingMain.h"
#include "frame/localPackages.h"
#include "progress/LearningLog.h"
#include "progress/PlayNum.h"
#include "progress/learningEvents.h"
#include "progress/literacyOpening.h"

namespace pinyin {

namespace {
// Used both to find the package file and to name the scene to load.
constexpr const char* kLiteracy = "shizipindu";

std::string n(int v) { return std::to_string(v); }

std::vector<float> asFloats(const std::vector<int>& v) { return {v.begin(), v.end()}; }

// Lesson keys spell ü as v.
std::string shownLetter(const std::string& key) {
  // Builds a new string because ü takes more than one byte in UTF-8 and cannot replace a char in
  // place.
  std::string shown;
  for (char c : key) shown += c == 'v' ? std::string("ü") : std::string(1, c);
  return shown;
}

// The characters on the wrong-character list as pinyin with the tone number: "|m-a3|l-v4" gives
// ma3 and lü4.
std::vector<std::string> wrongNames(const std::string& list) {
  std::vector<std::string> out;
  size_t at = 0;
  // For "|m-a3|l-v4" the leading bar gives an empty name, which is skipped; then m-a3 becomes ma3.
  // The last entry has no bar after it, so the end of the list stands in for one.
  while (at < list.size()) {
    size_t bar = list.find('|', at);
    if (bar == std::string::npos) bar = list.size();
    std::string name = list.substr(at, bar - at);
    std::erase(name, '-');
    if (!name.empty()) out.push_back(shownLetter(name));
    at = bar + 1;
  }
  return out;
}
}  // namespace

std::string parentsPage::lessonName(const std::string& scene) {
  std::string key = learningEvents::letterOf(scene);
  return key.empty() ? scene : shownLetter(key);
}

// A missing label is logged and skipped, so the rest of the page still fills.
void parentsPage::setText(const std::string& path, const std::string& text) {
  engine::SceneObject* o = object().find(path);
  auto* t = o ? o->getComponent<engine::Text>() : nullptr;
  if (t)
    t->text = text;
  else
    engine::Log::error("parents page: no label " + path);
}

void parentsPage::openPage() {
  // Refreshed before it is shown, so the page does not appear with old figures.
  refresh();
  object().setActive(true);
}

void parentsPage::closePage() { object().setActive(false); }

void parentsPage::refresh() {
  LearningLog& log = LearningLog::of(world());
  auto now = world().time().now();

  // Both series use the same now, so they cover the same days.
  auto lessons = log.lessonsPerDay(now, kDays);
  auto minutes = log.minutesPerDay(now, kDays);
  if (auto* o = object().find("lessons/chart"))
    if (auto* chart = o->getComponent<engine::BarChart>()) chart->setValues(asFloats(lessons));
  if (auto* o = object().find("minutes/chart"))
    if (auto* chart = o->getComponent<engine::BarChart>()) chart->setValues(asFloats(minutes));
  // An empty series gives 0, as max_element would return an end iterator that must not be read.
  auto top = [](const std::vector<int>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
  setText("lessons/top", "最高 " + n(top(lessons)) + " 课");
  setText("minutes/top", "最高 " + n(top(minutes)) + " 分");
  // The last entry is shown as today's, so the series must run from oldest to newest and hold at
  // least one day.
  setText("lessons/total", "今天学完 " + n(lessons.back()) + " 课，30天一共 " +
                               n(std::accumulate(lessons.begin(), lessons.end(), 0)) + " 课");
  setText("minutes/total", "今天玩了 " + n(minutes.back()) + " 分钟，30天一共 " +
                               n(std::accumulate(minutes.begin(), minutes.end(), 0)) + " 分钟");

  auto rows = log.lessons();
  // Writes all kRows labels, so rows without a lesson are cleared of earlier text.
  for (int i = 0; i < kRows; ++i) {
    std::string text;
    if (i < static_cast<int>(rows.size())) {
      const auto& r = rows[static_cast<size_t>(i)];
      text =
          lessonName(r.lesson) + "：读了 " + n(r.tries) + " 次，读对 " + n(r.passes) + " 次，" + n(r.stars) + " 颗星";
    } else if (i == 0) {
      text = "还没有上过课";
    }
    setText("reading/row" + n(i), text);
  }

  std::string hardest;
  for (const auto& l : log.hardestLetters(kLetters))
    hardest += (hardest.empty() ? "" : "、") + shownLetter(l.letter) + "（" + n(l.fails) + " 次）";
  setText("hardest/letters", hardest.empty() ? "还没有没读好的字母" : hardest);

  // Without a player record the list is empty, which shows the "none" text and hides the practice
  // button.
  auto* record = PlayNum::instance.get();
  auto names = wrongNames(record ? record->CuowuZi : std::string());
  std::string wrong;
  for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kWrongShown); ++i)
    wrong += (wrong.empty() ? "" : "、") + names[i];
  // With 7 names, the first 5 are listed and " 等 7 个" gives the full count.
  if (names.size() > static_cast<size_t>(kWrongShown)) wrong += " 等 " + n(static_cast<int>(names.size())) + " 个";
  setText("wrong/chars", names.empty() ? "没有认错的字" : wrong);
  if (auto* b = object().find("wrong/practice")) b->setActive(!names.empty());
}

void parentsPage::practiceWrong() {
  // The game comes as a content package; the map fetches it the first time it is opened.
  if (!engine::files::exists(packageFile(world(), kLiteracy))) {
    frameHooks::showToast("请先在地图上打开一次识字拼读");
    return;
  }
  auto* loader = loadingMain::instance.get();
  if (!loader) return;
  // Set only after both early returns, so the flag is not left on when no game is loaded, and
  // before the load starts.
  literacyOpening::wrongList = true;
  closePage();
  // Sent to the root object because closePage hides just this page, not the settings around it.
  world().sendMessage(object().root(), "closeSetting");
  loader->loadScenseSyncByName(kLiteracy, "识字拼读", false, kLiteracy);
}

}  // namespace pinyin
