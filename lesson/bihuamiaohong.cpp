/*
 * Runs the practice page as a cycle between the grid and one letter window. An open grid face
 * passes its entry's index to Game, which instantiates the template at that index and hides the
 * grid; Event then counts finished strokes, plays their narration and, after the last, has Game
 * destroy the letter and show the grid again. Btn and Game reach each other through static
 * references set in start, so callers test them for null.
 */
#include "lesson/bihuamiaohong.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "lesson/drawController.h"
#include "progress/PlayNum.h"

namespace pinyin::bihuamiaohong {

// Digits become dashes and the text is split at each double dash: "01a02o" turns into "--a--o",
// whose parts are "", "a" and "o", and the empty one is dropped. A number must have two digits to
// separate keys; a lone digit stays in its key as a dash.
std::vector<std::string> playedKeys(const std::string& played) {
  std::string s = played;
  for (char& c : s)
    if (std::isdigit(static_cast<unsigned char>(c))) c = '-';
  std::vector<std::string> keys;
  size_t at = 0;
  while (at <= s.size()) {
    size_t next = s.find("--", at);
    std::string part = s.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (!part.empty()) keys.push_back(part);
    if (next == std::string::npos) break;
    at = next + 2;
  }
  return keys;
}

// ---- grid ------------------------------------------------------------------------------

void Btn::start() {
  instance = this;
  if (auto* t = Tip.get()) t->setActive(false);
  RenewBtn();
}

void Btn::onDestroy() {
  // Cleared only while it still names this component, so an old grid destroyed after a new one has
  // started does not drop the new one.
  if (instance.get() == this) instance.reset();
}

void Btn::RenewBtn() {
  // Without a PlayNum the last known AllplayName stays in use.
  if (auto* p = PlayNum::instance.get()) AllplayName = p->alreadyPlayscName;
  std::vector<std::string> keys = playedKeys(AllplayName);
  for (size_t i = 0; i < Button.size(); ++i) {
    auto* entry = Button[i].get();
    if (!entry) continue;
    auto* locked = entry->child(0);
    auto* open = entry->child(1);
    // Listeners are added on the first pass only. RenewBtn can run again to refresh the unlocks,
    // and binding again would make one press fire several times.
    if (!bound_) {
      if (auto* b = locked ? locked->getComponent<engine::Button>() : nullptr)
        b->onClick.addListener([this] { openTip(); });
      if (auto* b = open ? open->getComponent<engine::Button>() : nullptr) {
        // The face is captured so that the entry is found from the pressed face itself, not from
        // the event system's current selection.
        engine::Ref<engine::SceneObject> face(open);
        b->onClick.addListener([this, face] { BtnEvent(face.get()); });
      }
    }
    if (locked) locked->setActive(true);
    bool played = std::find(keys.begin(), keys.end(), entry->name()) != keys.end();
    // Only the open face is switched; the locked one stays active in every entry. With FreeNumber
    // 6, entries 0 to 5 are open regardless, while entry 6 needs its object name among the played
    // keys.
    if (open) open->setActive(static_cast<int>(i) < FreeNumber || played);
  }
  bound_ = true;
}

void Btn::BtnEvent() { BtnEvent(world().events().selected()); }

// The entry is recognised as the control's direct parent, so the faces must stay immediate
// children of the objects in Button.
void Btn::BtnEvent(engine::SceneObject* control) {
  engine::Log::info("==========");
  auto* parent = control ? control->parent() : nullptr;
  int index = -1;
  for (size_t i = 0; parent && i < Button.size(); ++i)
    if (Button[i].get() == parent) index = static_cast<int>(i);
  engine::Log::info(std::to_string(index) + "===index");
  if (index < 0) {
    engine::Log::warning("BtnEvent: the pressed control is not a grid entry");
    return;
  }
  if (auto* g = Game::instance.get()) g->OpenGameObject(index);
}

void Btn::openThis() {
  object().setActive(true);
  if (auto* c = close.get()) c->setActive(true);
}

void Btn::closeThis() {
  object().setActive(false);
  if (auto* c = close.get()) c->setActive(false);
}

void Btn::openTip() {
  if (auto* t = Tip.get()) t->setActive(true);
}

void Btn::closeTip() {
  if (auto* t = Tip.get()) t->setActive(false);
}

// ---- letter window -----------------------------------------------------------------------

void Game::start() {
  instance = this;
  CloseGameObject();
}

void Game::onDestroy() {
  if (instance.get() == this) instance.reset();
}

// A child already marked for destruction does not count as open, so a new letter is not blocked by
// a closed one still in the list.
engine::SceneObject* Game::current() const {
  auto* w = gameWindow.get();
  if (!w) return nullptr;
  for (auto& c : w->children())
    if (!c->markedForDestroy()) return c.get();
  return nullptr;
}

void Game::OpenGameObject(int index) {
  auto* w = gameWindow.get();
  if (!w || current()) return;  // one letter at a time
  if (index < 0 || index >= static_cast<int>(zimuPerfabAll.size()) || !zimuPerfabAll[static_cast<size_t>(index)]) {
    engine::Log::warning("OpenGameObject: no letter template " + std::to_string(index));
    return;
  }
  // The grid is hidden only after the template has been found and instantiated, so a bad index
  // leaves the grid on screen.
  auto* letter = world().instantiate(*zimuPerfabAll[static_cast<size_t>(index)], w);
  if (auto* frame = object().child(0)) frame->setActive(true);
  letter->setActive(true);
  if (auto* b = Btn::instance.get()) b->closeThis();
}

// Also run from start, to bring the page to its grid state with the frame hidden and the window
// empty.
void Game::CloseGameObject() {
  if (auto* frame = object().child(0)) frame->setActive(false);
  if (auto* w = gameWindow.get())
    for (auto& c : w->children()) world().destroy(c.get());
  if (auto* b = Btn::instance.get()) b->openThis();
}

// ---- one letter ---------------------------------------------------------------------------

void Event::start() {
  number = 0;
  // Looks under this object first and then under its parent, so the audio and point groups may sit
  // beside the component's object.
  auto findNear = [this](const char* name) -> engine::SceneObject* {
    if (auto* o = object().find(name)) return o;
    return object().parent() ? object().parent()->find(name) : nullptr;
  };
  Audiosource = findNear("Audio");
  position = findNear("position");
  if (auto* pos = position.get()) {
    int i = 0;
    // Only the first stroke's points begin active; drawController::nextBiHua switches to the later
    // groups.
    for (auto& c : pos->children()) c->setActive(i++ == 0);
  }
  invokeLater(0.1, [this] { startXieYiXie(); });
}

void Event::startXieYiXie() {
  auto* d = object().getComponent<drawController>();
  // A drawController on the same object wins over the shared instance.
  if (!d) d = drawController::instance.get();
  if (d) d->enAbeldDraw = true;
}

engine::AudioSource* Event::narration(int index) const {
  auto* a = Audiosource.get();
  if (!a || index < 0 || index >= a->childCount()) return nullptr;
  return a->child(index)->getComponent<engine::AudioSource>();
}

int Event::narrations() const { return Audiosource ? Audiosource->childCount() : 0; }

int Event::strokes() const { return position ? position->childCount() : 0; }

// number counts the strokes finished before this call. With three strokes, the calls at 0 and 1
// narrate and advance, and the call at 2 sets closing_, which makes further calls return while the
// window waits to close.
void Event::Next() {
  if (closing_) return;
  engine::Log::info("写了第" + std::to_string(number + 1) + "笔");
  if (auto* prev = narration(number - 1); prev && prev->isPlaying()) prev->stop();
  auto* clip = narration(number);  // past the last narration: nothing plays
  if (clip) clip->play();
  // The point groups decide the number of strokes; narrations are counted only when there are no
  // groups.
  int total = strokes() > 0 ? strokes() : narrations();
  if (number + 1 >= total) {
    closing_ = true;
    // The window stays open for the length of the last clip, or two seconds when there is none.
    double wait = clip && clip->clip ? clip->clip->length : 2.0;
    startRoutine(closeAfter(wait));
    return;
  }
  ++number;
}

engine::Routine Event::closeAfter(double seconds) {
  co_await engine::seconds(seconds);
  if (auto* g = Game::instance.get()) g->CloseGameObject();
}

// ---- tabs ------------------------------------------------------------------------------

void Types_Top::raise(int index) {
  // One index picks both the content and the tab, so the children of zm and types must be in the
  // same order. The chosen tab is raised to 400, the others sit at 360.
  if (auto* z = zm.get()) {
    int i = 0;
    for (auto& c : z->children()) c->setActive(i++ == index);
  }
  if (auto* t = types.get()) {
    int i = 0;
    for (auto& c : t->children()) {
      engine::Vec3 p = c->transform().localPosition();
      c->transform().setLocalPosition({p.x, i++ == index ? 400.0f : 360.0f, p.z});
      c->setActive(true);
    }
  }
}

void Types_Top::start() { raise(0); }

void Types_Top::dianji(int index) { raise(index); }

}  // namespace pinyin::bihuamiaohong
