/*
 * Runs a letter-tracing lesson: a grid of entries, a window holding one letter, and the tracing of
 * its strokes by finger. A grid press goes through Btn::BtnEvent to Game::OpenGameObject, which
 * instantiates the letter at the same index and hides the grid. In the letter, Trace feeds the
 * pointer to a StrokeTrace each frame and reports through drawController, while Event plays the
 * narration, counts finished strokes in Next and closes the window after the last. Closing brings
 * the grid back. Btn and Game find each other through their instance references, so a call is
 * skipped while the other is absent.
 */
#include "lessonkit/bihuamiaohong.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/drawController.h"
#include "progress/PlayNum.h"

namespace pinyin::bihuamiaohong {

// Each digit becomes a dash and the text is cut at double dashes, so two digits in a row separate
// names: a12b becomes a--b and gives a and b. A single digit does not separate: a1b stays one key,
// a-b.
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
  if (instance.get() == this) instance.reset();
}

// Can be run again to refresh the grid: bound_ makes the listeners attach on the first run only,
// since a second set would fire each press twice. An entry opens when its index is below
// FreeNumber or its name is among the played keys.
void Btn::RenewBtn() {
  if (auto* p = PlayNum::instance.get()) AllplayName = p->alreadyPlayscName;
  std::vector<std::string> keys = playedKeys(AllplayName);
  for (size_t i = 0; i < Button.size(); ++i) {
    auto* entry = Button[i].get();
    if (!entry) continue;
    auto* locked = entry->child(0);
    auto* open = entry->child(1);
    if (!bound_) {
      if (auto* b = locked ? locked->getComponent<engine::Button>() : nullptr)
        b->onClick.addListener([this] { openTip(); });
      if (auto* b = open ? open->getComponent<engine::Button>() : nullptr) {
        engine::Ref<engine::SceneObject> face(open);
        b->onClick.addListener([this, face] { BtnEvent(face.get()); });
      }
    }
    if (locked) locked->setActive(true);
    bool played = std::find(keys.begin(), keys.end(), entry->name()) != keys.end();
    if (open) open->setActive(static_cast<int>(i) < FreeNumber || played);
  }
  bound_ = true;
}

void Btn::BtnEvent() { BtnEvent(world().events().selected()); }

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

engine::SceneObject* Game::current() const {
  auto* w = gameWindow.get();
  if (!w) return nullptr;
  // A child already marked for destruction no longer counts, so a new letter can open before the
  // old one is gone.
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
  auto* letter = world().instantiate(*zimuPerfabAll[static_cast<size_t>(index)], w);
  if (auto* frame = object().child(0)) frame->setActive(true);
  letter->setActive(true);
  if (auto* b = Btn::instance.get()) b->closeThis();
}

// Also sets the starting state: Game::start calls this to hide the frame and show the grid. The
// children are destroyed through world(), and OpenGameObject accepts the next letter once they are
// marked.
void Game::CloseGameObject() {
  if (auto* frame = object().child(0)) frame->setActive(false);
  if (auto* w = gameWindow.get())
    for (auto& c : w->children()) world().destroy(c.get());
  if (auto* b = Btn::instance.get()) b->openThis();
}

// ---- one letter ---------------------------------------------------------------------------

void Event::start() {
  number = 0;
  // Looks inside the letter first, then from its parent, so the audio and point groups may sit
  // beside this object.
  auto findNear = [this](const char* name) -> engine::SceneObject* {
    if (auto* o = object().find(name)) return o;
    return object().parent() ? object().parent()->find(name) : nullptr;
  };
  Audiosource = findNear("Audio");
  position = findNear("position");
  if (auto* pos = position.get()) {
    int i = 0;
    for (auto& c : pos->children()) c->setActive(i++ == 0);
  }
  invokeLater(0.1, [this] { startXieYiXie(); });
  if (told()) talk_ = startRoutine(speak("intro", 0));
}

bool Event::told() const { return object().find("Voice") != nullptr; }

void Event::startXieYiXie() {
  auto* d = object().getComponent<drawController>();
  if (!d) d = drawController::instance.get();
  if (d) d->enAbeldDraw = true;
}

engine::AudioSource* Event::narration(int index) const {
  auto* a = Audiosource.get();
  if (!a || index < 0 || index >= static_cast<int>(a->childCount())) return nullptr;
  return a->child(index)->getComponent<engine::AudioSource>();
}

engine::AudioSource* Event::voice(const char* name) const {
  auto* v = object().find(std::string("Voice/") + name);
  return v ? v->getComponent<engine::AudioSource>() : nullptr;
}

int Event::narrations() const { return Audiosource ? static_cast<int>(Audiosource->childCount()) : 0; }

int Event::strokes() const { return position ? static_cast<int>(position->childCount()) : 0; }

// talk_ is stopped first; otherwise a waiting speak could still start a narration after the sounds
// are cut.
void Event::quiet() {
  talk_.stop();
  for (int i = 0; i < narrations(); ++i)
    if (auto* n = narration(i); n && n->isPlaying()) n->stop();
  for (const char* name : {"intro", "good", "again"})
    if (auto* v = voice(name); v && v->isPlaying()) v->stop();
}

void Event::say(int stroke) {
  engine::Log::info("描第" + std::to_string(stroke + 1) + "笔");
  if (auto* n = narration(stroke)) n->play();
  if (auto* t = object().getComponent<Trace>()) t->demonstrate();
}

// Says `first` (a voice), then stroke `stroke`'s narration with its demonstration.
engine::Routine Event::speak(std::string first, int stroke) {
  if (auto* v = voice(first.c_str())) {
    v->play();
    co_await engine::seconds(v->clip ? v->clip->length : 0.5);
  }
  say(stroke);
}

// number is the zero-based stroke in progress. With three strokes the first two calls raise it to
// 1 and 2, and the third finds 2 + 1 >= 3, sets closing_ and leaves further calls without effect.
// The narration count stands in when there are no stroke groups.
void Event::Next() {
  if (closing_) return;
  engine::Log::info("写了第" + std::to_string(number + 1) + "笔");
  quiet();
  int total = strokes() > 0 ? strokes() : narrations();
  bool last = number + 1 >= total;
  if (!last) {
    ++number;
    if (told()) {
      talk_ = startRoutine(speak("good", number));
    } else if (auto* n = narration(number - 1)) {
      n->play();  // a letter without its voices says the stroke once it is traced
    }
    return;
  }
  closing_ = true;
  auto* after = told() ? voice("done") : narration(number);
  if (after) after->play();
  // Waits the clip's length, plus 0.3 seconds when the letter has voices, or 2 seconds when there
  // is no source or clip.
  startRoutine(closeAfter(after && after->clip ? after->clip->length + (told() ? 0.3 : 0) : 2.0));
}

// Ignored while talk_ is still running, the intro included, so quick repeated misses cannot
// restart the prompt.
void Event::again() {
  if (closing_) return;
  auto* a = voice("again");
  if (!talk_.done() || (a && a->isPlaying())) return;  // asked already: the child hears it
  engine::Log::info("这一笔没描对");
  quiet();
  talk_ = startRoutine(speak("again", number));
}

engine::Routine Event::closeAfter(double seconds) {
  co_await engine::seconds(seconds);
  if (auto* g = Game::instance.get()) g->CloseGameObject();
}

// ---- the finger on the current stroke ------------------------------------------------------

namespace {
constexpr float kDemoSeconds = 1.4f, kDemoHold = 0.4f;
constexpr float kArrowReaches = 2.2f;  // how far the arrow follows the stroke, in reaches

engine::LineRenderer* lineOf(engine::SceneObject& root, const char* path) {
  auto* o = root.find(path);
  return o ? o->getComponent<engine::LineRenderer>() : nullptr;
}

std::vector<engine::Vec3> flat(const std::vector<engine::Vec2>& ps) {
  std::vector<engine::Vec3> out;
  for (auto p : ps) out.push_back({p.x, p.y, 0});
  return out;
}

void showObject(engine::SceneObject& root, const char* path, bool on) {
  if (auto* o = root.find(path); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

engine::Vec2 Trace::pointerWorld() const {
  auto* cam = engine::Camera::main(world());
  engine::Vec2 s = world().input().pointerPosition();
  return cam ? cam->screenToWorldPoint({s.x, s.y, 0}).xy() : s;
}

// Positions are read in world space, matching pointerWorld, at the moment the stroke becomes
// current; moving the route later does not move the trace.
void Trace::follow(int stroke) {
  stroke_ = stroke;
  std::vector<engine::Vec2> points;
  auto* route = object().find("route");
  if (auto* group = route ? route->child(stroke) : nullptr)
    for (auto& p : group->children()) points.push_back(p->transform().position().xy());
  trace_ = StrokeTrace(std::move(points), reach);
  if (auto* ink = lineOf(object(), "demo/ink")) ink->setPositions(flat(trace_.points()));
}

void Trace::demonstrate() {
  demo_ = 0;
  showDemo(0);
}

void Trace::update() {
  auto* d = object().getComponent<drawController>();
  if (!d) return;
  // currentBiHua counts from 1, so 1 selects child 0 of route. A change replaces trace_ and with
  // it the progress made.
  int stroke = d->currentBiHua - 1;
  if (stroke != stroke_) follow(stroke);
  if (!d->bihuaComp && d->enAbeldDraw && !trace_.done()) {
    auto& in = world().input();
    engine::Vec2 at = pointerWorld();
    if (in.pointerPressedThisFrame() && !engine::raycastUi(world(), in.pointerPosition())) {
      if (!trace_.press(at)) {
        failed();
      } else if (trace_.done()) {
        complete();
      }
    } else if (trace_.tracing() && in.pointerHeld()) {
      switch (trace_.move(at)) {
        case StrokeTrace::Result::Passed:
          d->playAnima(trace_.progress());
          break;
        case StrokeTrace::Result::Done:
          complete();
          break;
        case StrokeTrace::Result::Strayed:
          failed();
          break;
        default:
          break;
      }
    } else if (trace_.tracing() && !in.pointerHeld()) {
      trace_.release();
      failed();
    }
  }
  showMarker();
  showDemo(world().time().deltaTime());
}

// Reached from a press for a stroke no longer than reach, and from a move otherwise. update takes
// no input while bihuaComp is true, and setting demo_ to -1 ends a running demonstration.
void Trace::complete() {
  auto* d = object().getComponent<drawController>();
  demo_ = -1;
  d->bihuaComp = true;
  d->playAnima(0.9999f);
  d->bihuaCompCall();
}

void Trace::failed() {
  if (auto* e = object().getComponent<Event>()) e->again();
}

// The marker is shown between attempts only. The object is moved to the resume point and its lines
// are given relative to that point, so p is subtracted: a point at (5, 2) with p at (4, 2) becomes
// (1, 0).
void Trace::showMarker() {
  auto* d = object().getComponent<drawController>();
  auto* marker = object().find("marker");
  bool on = d && marker && !d->bihuaComp && !trace_.done() && !trace_.tracing() && !trace_.points().empty();
  showObject(object(), "marker", on);
  if (!on) return;
  // The marker stands where the finger is to go on; its lines are drawn around it.
  engine::Vec2 p = trace_.resumePoint();
  marker->transform().setPosition({p.x, p.y, 0});
  auto local = [p](std::vector<engine::Vec2> ps) {
    for (auto& q : ps) q = q - p;
    return flat(ps);
  };
  if (auto* dot = lineOf(object(), "marker/dot")) dot->setPositions({{0, 0, 0}, {0.01f, 0, 0}});
  // The arrow: along the stroke from there, its head turned the way it goes.
  std::vector<engine::Vec2> way = trace_.stretch(trace_.progress(), reach * kArrowReaches);
  bool arrow = trace_.length() > reach && way.size() >= 2;
  showObject(object(), "marker/way", arrow);
  showObject(object(), "marker/head", arrow);
  if (!arrow) return;
  if (auto* shaft = lineOf(object(), "marker/way")) shaft->setPositions(local(way));
  engine::Vec2 tip = way.back(), back = way[way.size() - 2];
  engine::Vec2 dir = tip - back;
  float len = dir.length();
  if (len <= 0) return;
  dir = dir * (1 / len);
  engine::Vec2 side{-dir.y, dir.x};
  // The head's corners lie 0.45 of reach back from the tip and 0.7 of that to each side: reach 1,
  // heading right, puts them at (-0.45, 0.315) and (-0.45, -0.315) from the tip.
  float h = reach * 0.45f;
  if (auto* head = lineOf(object(), "marker/head"))
    head->setPositions(local({tip - dir * h + side * (h * 0.7f), tip, tip - dir * h - side * (h * 0.7f)}));
}

// demo_ holds the seconds played, and -1 means off. At 0.7 seconds share is 0.5; it reaches 1 at
// 1.4 and the full stroke stays until 1.8. While the finger is tracing the time does not advance,
// so the demonstration can go on afterwards from where it stood.
void Trace::showDemo(float dt) {
  bool on = demo_ >= 0 && !trace_.tracing() && !trace_.done();
  showObject(object(), "demo", on);
  if (!on) return;
  demo_ += dt;
  float share = std::min(1.0f, demo_ / kDemoSeconds);
  engine::Vec2 p = trace_.along(share);
  if (auto* dot = lineOf(object(), "demo/dot")) dot->setPositions({{p.x, p.y, 0}, {p.x + 0.01f, p.y, 0}});
  if (auto* ink = lineOf(object(), "demo/ink")) ink->setReveal(share);
  if (demo_ >= kDemoSeconds + kDemoHold) demo_ = -1;
}

// ---- tabs ------------------------------------------------------------------------------

void Types_Top::raise(int index) {
  // Shows the child of zm at index and hides the others; an index outside the range hides them
  // all.
  if (auto* z = zm.get()) {
    int i = 0;
    for (auto& c : z->children()) c->setActive(i++ == index);
  }
  if (auto* t = types.get()) {
    int i = 0;
    for (auto& c : t->children()) {
      engine::Vec3 p = c->transform().localPosition();
      // The chosen tab sits at y 400 and the others at 360, so it stands 40 higher. i advances
      // inside this argument, so the expression must run exactly once per child.
      c->transform().setLocalPosition({p.x, i++ == index ? 400.0f : 360.0f, p.z});
      c->setActive(true);
    }
  }
}

void Types_Top::start() { raise(0); }

void Types_Top::dianji(int index) { raise(index); }

}  // namespace pinyin::bihuamiaohong
