/*
 * Counts the allowed play time down in the key-value store and opens the time-out panel once the
 * stored value is below zero. "TimeOutStorage" holds the time left and "timeBack" the period
 * chosen. The dialog's buttons and input change just the working fields timeLength and timeBack;
 * submitting writes both to the store, closing reads them back from it. The classes reach one
 * another through static instance references set in start(), and skip the step when one is empty.
 */
#include "settings/timeout.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "progress/learningEvents.h"

namespace pinyin {

namespace {

constexpr const char* kStorage = "TimeOutStorage";
constexpr const char* kBack = "timeBack";

std::tm localNow(engine::World& world) {
  std::time_t now = std::chrono::system_clock::to_time_t(world.time().now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The welcome scene, and the start-up scene that only passes on to it, show no time-out panel.
bool inWelcome(engine::World& world) {
  auto* s = world.activeScene();
  return s && (s->name() == "Welcome" || s->name() == "pinyin_index");
}

}  // namespace

// Works to the minute; seconds already gone in the current minute are not taken off. At 22:30 it
// gives 1 * 3600 + 30 * 60 - 3 = 5397, and at 23:59 still 57, so the result stays positive.
int timeout::restOfToday(engine::World& world) {
  std::tm t = localNow(world);
  return (23 - t.tm_hour) * 3600 + (60 - t.tm_min) * 60 - 3;
}

// At 22:30: 86400 - 79200 - 1800 = 5400, three more than restOfToday.
int timeout::restOfDay(engine::World& world) {
  std::tm t = localNow(world);
  return 86400 - 3600 * t.tm_hour - 60 * t.tm_min;
}

std::optional<double> timeout::storedSeconds(engine::World& world, const char* key, bool logBad) {
  std::string text = world.store().getString(key);
  if (text.empty()) return std::nullopt;
  auto v = engine::parseDouble(text);
  if (!v && logBad) engine::Log::error(std::string("stored ") + key + " is not a number: " + text);
  return v;
}

std::string timeout::formatSeconds(double seconds) {
  // Whole seconds, kept inside the 64-bit range.
  constexpr double kMax = 9.0e18;
  // Rounds down, so -0.5 becomes "-1" where the cast alone would give "0". The clamp has to come
  // before the cast, which is undefined for values long long cannot hold.
  double s = std::floor(seconds);
  if (s > kMax) s = kMax;
  if (s < -kMax) s = -kMax;
  return std::to_string(static_cast<long long>(s));
}

void timeout::start() {
  instance = this;
  loadStored();
  engine::Log::info("time storage" + world().store().getString(kStorage));
}

// Each key falls back to the rest of today on its own. The fallback goes to the working fields and
// not to the store, so an empty "TimeOutStorage" still means no limit to checkTimeOut until
// something is saved.
void timeout::loadStored() {
  auto back = storedSeconds(world(), kBack);
  timeBack = static_cast<float>(back ? *back : restOfToday(world()));
  auto left = storedSeconds(world(), kStorage);
  timeLength = static_cast<float>(left ? *left : restOfToday(world()));
}

const std::string& timeout::storedText() {
  auto& store = world().store();
  // Called every frame through checkTimeOut, so the text is fetched again only after the store has
  // changed.
  if (!storedValid_ || store.revision() != storeRevision_) {
    stored_ = store.getString(kStorage);
    storeRevision_ = store.revision();
    storedValid_ = true;
  }
  return stored_;
}

void timeout::checkTimeOut() {
  timer -= world().time().deltaTime();
  // Comes before the early returns below, so play without a limit is counted too.
  learningEvents::playTime(world(), world().time().deltaTime());
  // Refers to the member stored_, which is reassigned on a tick; the number must be parsed out
  // before that.
  const std::string& stored = storedText();
  if (stored.empty()) return;  // no limit
  auto left = engine::parseDouble(stored);
  if (!left) {
    // Unreadable: counts as no limit; said once per value.
    if (stored != badStored_) engine::Log::error("stored TimeOutStorage is not a number: " + stored);
    badStored_ = stored;
    return;
  }
  double value = *left;
  if (timer < 0) {
    value -= 1;
    // Written through; the cache holds what was written.
    stored_ = formatSeconds(value);
    world().store().setString(kStorage, stored_);
    // Without the new revision, the next frame would take this write for a change from elsewhere
    // and read the text again.
    storeRevision_ = world().store().revision();
    // The overshoot carries over, so a second of play is a second on the clock.
    timer += 1;
    // A timer of -0.02 becomes 0.98 and keeps its overshoot. One at -2.5 is still negative after
    // the addition and restarts at 1, so a long frame costs one second and not one on each of the
    // following frames.
    if (timer < 0) timer = 1;
  }
  auto* panel = timeOutPanel::instance.get();
  // Tested every frame, not just on a tick, so time that ran out in a welcome scene opens the
  // panel once another scene is active. A stored 0 still plays on; the tick to -1 ends it. The
  // open check keeps the sound from restarting each frame.
  if (value < 0 && panel && !panel->getTimeoutPanelIsOpen() && !inWelcome(world())) panel->openTimeOutPanel();
}

// The countdown does not update timeLength, so whatever that field holds when this runs becomes
// the new time left.
void timeout::saveTimeLength() {
  world().store().setString(kStorage, formatSeconds(timeLength));
  world().store().setString(kBack, formatSeconds(timeBack));
}

void timeout::grantNewPeriod() {
  auto back = storedSeconds(world(), kBack);
  timeLength = static_cast<float>(back ? *back : restOfDay(world()));
  // The period granted is the one kept, not an unsaved choice from the dialog.
  timeBack = timeLength;
  // Must come before the panel closes for good: with the old negative value still stored,
  // checkTimeOut would open it again.
  saveTimeLength();
  if (auto* panel = timeOutPanel::instance.get()) panel->closeTimeOutPanel();
}

void timeOutPanel::start() {
  instance = this;
  audio = object().getComponent<engine::AudioSource>();
  if (!audio) audio = object().addComponent<engine::AudioSource>();
  audio->playOnAwake = false;
}

void timeOutPanel::openTimeOutPanel() {
  if (auto* canvas = engine::Canvas::of(object())) canvas->worldCamera = engine::Camera::main(world());
  if (auto* p = panel()) {
    p->setActive(true);
    // The gate comes back with the panel; passing it last time hid it.
    if (auto* gate = p->findDeep("timeJzyz")) gate->setActive(true);
  }
  if (auto* a = audio.get()) {
    auto clip = world().resources().load<engine::AudioClip>("framwork/setting/jzyz_time/jzyz_time");
    if (clip) {
      a->setClip(clip);
      a->play();
    } else {
      engine::Log::warning("time-out sound missing");
    }
  }
}

void timeOutPanel::closeTimeOutPanel() {
  if (auto* p = panel()) p->setActive(false);
}

bool timeOutPanel::getTimeoutPanelIsOpen() const {
  auto* p = panel();
  return p && p->activeSelf();
}

namespace settime {

void main::start() {
  instance = this;
  if (auto* parent = object().parent()) backMask = parent->find("hei");
}

void main::closeSetTimeout() {
  object().setActive(false);
  if (auto* m = backMask.get()) m->setActive(false);
}

// Works as a radio group: every option beside this one, and this one too, gets the "yuan1" picture
// before this one gets "yuan2", so the order matters. The chosen length stays in the working
// fields until submitted.
void buttonClick::btnClick() {
  auto* group = object().parent();
  if (group) {
    auto off = world().resources().load<engine::Sprite>("framwork/setting/timing/yuan1");
    for (auto& b : group->children())
      if (b->getComponent<buttonClick>())
        if (auto* yuan = b->find("yuan"))
          if (auto* img = yuan->getComponent<engine::Image>()) img->sprite = off;
  }
  if (auto* yuan = object().find("yuan"))
    if (auto* img = yuan->getComponent<engine::Image>())
      img->sprite = world().resources().load<engine::Sprite>("framwork/setting/timing/yuan2");

  const std::string& name = object().name();
  // The length check keeps substr within the name. A name without a readable number has its
  // picture changed by now but leaves the time alone.
  auto number = name.size() > 6 ? engine::parseInt32(std::string_view(name).substr(6)) : std::nullopt;
  if (!number) return;
  int length = 0;
  switch (*number) {
    case 1:
      length = timeout::restOfToday(world());
      break;
    case 2:
      length = 900;
      break;
    case 3:
      length = 1200;
      break;
    case 4:
      length = 1800;
      break;
    default:
      return;
  }
  if (auto* t = timeout::instance.get()) {
    t->timeLength = static_cast<float>(length);
    t->timeBack = static_cast<float>(length);
  }
}

std::string inputText::fieldText() const {
  if (auto* field = object().getComponent<engine::InputField>()) return field->text;
  auto* label = object().find("Text");
  auto* text = label ? label->getComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

void inputText::setFieldText(const std::string& value) {
  if (auto* field = object().getComponent<engine::InputField>()) {
    field->setText(value, false);
    return;
  }
  if (auto* label = object().find("Text"))
    if (auto* text = label->getComponent<engine::Text>()) text->text = value;
}

void inputText::endEdit(std::string text) {
  setFieldText(text);
  onEndEdit();
}

void inputText::onEndEdit() {
  std::string text = fieldText();
  if (text.empty()) return;
  // Whole numbers only; one too large for 32 bits is beyond either end.
  size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // A lone sign, "12.5" or a space leaves both the field and the time as they were.
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return;
  auto parsed = engine::parseInt32(text);
  // A value just outside the range sends an oversized number into the right branch below:
  // "99999999999" becomes 361 and ends as 360 minutes, "-99999999999" becomes -1 and ends as 1.
  long long minutes = parsed ? *parsed : (text[0] == '-' ? -1 : 361);
  int length;
  // The field is rewritten to show the limit applied: 0 turns into 1 minute, 60 s, and 500 into
  // 360 minutes, 21600 s. A value between, such as 45, stays as typed and gives 2700 s.
  if (minutes < 2) {
    setFieldText("1");
    length = 60;
  } else if (minutes > 360) {
    setFieldText("360");
    length = 21600;
  } else {
    length = static_cast<int>(minutes) * 60;
  }
  if (auto* t = timeout::instance.get()) {
    t->timeLength = static_cast<float>(length);
    t->timeBack = static_cast<float>(length);
  }
}

void submit::submitClick() {
  if (auto* t = timeout::instance.get()) {
    t->saveTimeLength();
    // With no limit stored, the timer keeps falling and is not reset, so it may be far below zero
    // by now. Starting at 1 gives the new period its full first second.
    t->timer = 1;
  }
  if (auto* m = main::instance.get()) m->closeSetTimeout();
}

void close::closeSettime() {
  // Unsaved choices are dropped.
  if (auto* t = timeout::instance.get()) t->loadStored();
  if (auto* m = main::instance.get()) m->closeSetTimeout();
}

}  // namespace settime
}  // namespace pinyin
