/*
 * Runs the parental gates, each a multiplication question with six answer buttons. A click passes
 * from the button to answerWith, which takes the number from the button's name, finds the question
 * in the neighbouring "control" object and calls answer. A right answer reaches the virtual
 * passed, which hands over to jzyz or timeJzyz to hide the gate. The question's start must have
 * run before the first click, since it draws the numbers and fills the labels.
 */
#include "settings/jzyz.h"

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"
#include "settings/settingMain.h"
#include "settings/timeout.h"

namespace pinyin {

namespace {

engine::Text* labelAt(const engine::SceneObject& from, std::string_view path) {
  auto* o = from.find(path);
  return o ? o->getComponent<engine::Text>() : nullptr;
}

void setLabel(const engine::SceneObject& from, std::string_view path, const std::string& text) {
  if (auto* t = labelAt(from, path)) t->text = text;
}

// The holder beside the answer buttons' parent: "control" under the parent of that parent.
gateQuestion* holderFor(const engine::SceneObject& button) {
  auto* list = button.parent();
  auto* box = list ? list->parent() : nullptr;
  auto* control = box ? box->find("control") : nullptr;
  return control ? control->getComponent<gateQuestion>() : nullptr;
}

void answerWith(engine::SceneObject& button) {
  int number = gateQuestion::buttonNumber(button);
  // buttonNumber gives 0 for a name without a usable number, so that case ends here as well.
  if (number < 1 || number > 6) {
    engine::Log::error("answer button without a number: " + button.name());
    return;
  }
  if (auto* q = holderFor(button))
    q->answer(number);
  else
    engine::Log::error("answer button without its question: " + button.name());
}

}  // namespace

std::vector<int> GetRandomArray(int count, int minNum, int maxNum) {
  std::vector<int> out;
  // Without this check the loop below would never end when the range is too small. The sum is done
  // in 64 bits so that bounds far apart cannot overflow. For 2 numbers from 1 to 9 there are 9 - 1
  // + 1 = 9 values, which is enough.
  if (count < 0 || maxNum < minNum || static_cast<long long>(count) > static_cast<long long>(maxNum) - minNum + 1) {
    engine::Log::error("GetRandomArray: cannot draw " + std::to_string(count) + " distinct numbers from " +
                       std::to_string(minNum) + " to " + std::to_string(maxNum));
    return out;
  }
  out.reserve(count);
  while (static_cast<int>(out.size()) < count) {
    // The upper bound of range is exclusive, hence the + 1.
    int v = engine::Random::range(minNum, maxNum + 1);
    bool seen = false;
    for (int x : out) seen = seen || x == v;
    if (!seen) out.push_back(v);  // a repeat is drawn again for the same place
  }
  return out;
}

int gateQuestion::buttonNumber(const engine::SceneObject& button) {
  const std::string& name = button.name();
  // "number4" has seven characters and its rest from index 6 is "4"; a name of six characters or
  // fewer has no number.
  if (name.size() <= 6) return 0;
  auto n = engine::parseInt32(std::string_view(name).substr(6));
  return n ? *n : 0;
}

void gateQuestion::start() {
  if (!numberListObj)
    if (auto* parent = object().parent()) numberListObj = parent->find("numbers");
  createNumber();
  renderNumber();
}

// Draws six distinct numbers from 0 to 30, then overwrites a random one with the product of two
// different factors. With factors 4 and 7 and slot 2, numberList[2] becomes 28, which renderNumber
// shows on "number3".
void gateQuestion::createNumber() {
  numberList = GetRandomArray(6, 0, 30);
  auto factors = GetRandomArray(2, 1, 9);
  if (numberList.size() != 6 || factors.size() != 2) return;
  int slot = engine::Random::range(0, 6);
  left_ = factors[0];
  right_ = factors[1];
  numberList[slot] = left_ * right_;
}

void gateQuestion::renderNumber() {
  setLabel(object(), "left", std::to_string(left_));
  setLabel(object(), "right", std::to_string(right_));
  auto* list = numberListObj.get();
  if (!list) return;
  for (auto& b : list->children()) {
    int n = buttonNumber(*b);
    // Buttons count from 1 and the list from 0. Children with no matching number keep their text.
    if (n >= 1 && n <= static_cast<int>(numberList.size())) setLabel(*b, "Text", std::to_string(numberList[n - 1]));
  }
}

void gateQuestion::setValue(int index) {
  if (index < 0 || index >= static_cast<int>(numberList.size())) return;
  setLabel(object(), "value", std::to_string(numberList[index]));
}

void gateQuestion::answer(int number) {
  setValue(number - 1);
  auto* l = labelAt(object(), "left");
  auto* r = labelAt(object(), "right");
  // The factors are read back from the labels, so the answer is judged against the question as
  // displayed. If a label is missing or unreadable, no button passes.
  auto x = l ? engine::parseInt32(l->text) : std::nullopt;
  auto y = r ? engine::parseInt32(r->text) : std::nullopt;
  // The button whose shown number is the product passes, the right one or a distractor equal to it.
  if (x && y && number >= 1 && number <= static_cast<int>(numberList.size()) && numberList[number - 1] == *x * *y)
    passed();
  // A new question follows a wrong answer as well as a right one, so the remaining buttons cannot
  // be tried on the same product.
  createNumber();
  renderNumber();
}

void controlNum::start() {
  instance = this;
  gateQuestion::start();
}

void controlNum::passed() {
  // The gate around this question is preferred; the shared instance serves a question placed
  // outside one.
  auto* gate = object().getComponentInParent<jzyz>();
  if (!gate) gate = jzyz::instance.get();
  if (gate) gate->pass();
}

void timeControlNum::start() {
  instance = this;
  gateQuestion::start();
}

void timeControlNum::passed() {
  auto* gate = object().getComponentInParent<timeJzyz>();
  if (!gate) gate = timeJzyz::instance.get();
  if (gate) gate->pass();
}

void numberButton::numberButtonClick() { answerWith(object()); }

void timeNumberButton::numberButtonClick() { answerWith(object()); }

void jzyz::start() {
  instance = this;
  jzyzCloseObj = &object();
  settingObj = object().parent();
  if (auto* parent = settingObj.get()) backMask = parent->find("hei");
  if (!backMask || !settingObj) engine::Log::error("对象获取失败: the gate has no dimming layer \"hei\" beside it");
}

// Removes only the gate and its dimming layer, so the panel beneath stays open. closeJzyzBox hides
// the whole parent instead.
void jzyz::pass() {
  if (auto* m = backMask.get())
    m->setActive(false);
  else
    engine::Log::warning("没有遮罩层");
  if (auto* g = jzyzCloseObj.get()) g->setActive(false);
}

void jzyz::closeJzyzBox() {
  if (auto* s = settingObj.get()) s->setActive(false);
  if (auto* m = backMask.get()) m->setActive(false);
  // Only an existing limit is touched; closing the gate never creates one.
  if (!world().store().getString("TimeOutStorage").empty()) world().store().setString("TimeOutStorage", "0");
}

void timeJzyz::start() {
  instance = this;
  jzyzCloseObj = &object();
}

// Hides the gate, then has grantNewPeriod store a new limit and close the time-out panel.
// openTimeOutPanel shows the gate again next time.
void timeJzyz::pass() {
  float length = 0;
  if (auto* t = timeout::instance.get()) length = t->getTimeLength();
  engine::Log::info("答对了" + timeout::formatSeconds(length));
  if (auto* g = jzyzCloseObj.get()) g->setActive(false);
  if (auto* t = timeout::instance.get()) t->grantNewPeriod();
}

// Writes "0" even when no limit was stored, unlike jzyz::closeJzyzBox. The next one-second step of
// checkTimeOut turns it into -1.
void timeJzyz::closeJzyzBox() { world().store().setString("TimeOutStorage", "0"); }

// Closes the settings without touching the stored limit, which jzyz::closeJzyzBox sets to zero.
void close::btnClick() {
  if (auto* s = settingMain::instance.get()) s->closeSetting();
}

}  // namespace pinyin
