/*
 * Runs the paged literacy panels and keeps the wrong-character list in step with its buttons. On
 * start the "zi" buttons are indexed by name, then a routine copies the recorded wrong ones into
 * pages of the "cuowu" row, one a frame. A click resolves to a position in tuButtonAll, which also
 * picks the expected answer, and hands over to the game component. Later additions and removals
 * change CuowuZi and CuowuNum first, upload them, then repair the pages. Slides and clicks share
 * Top's dianji flag as a lock, and the list routines fetch the live pages again after a wait.
 */
#include "games/shizipindu/uiEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "games/shizipindu/Top.h"
#include "games/shizipindu/WrongList.h"
#include "games/shizipindu/game.h"
#include "progress/PlayNum.h"
#include "progress/literacyOpening.h"

namespace pinyin::shizipindu {

namespace {
const engine::Color White{1, 1, 1, 1};

// page points at the uiEvent member that holds the panel's current page, so initializeRect and
// GoDirection serve the three panels with the same code.
struct PanelLook {
  const char* name;
  engine::Color colour;
  int uiEvent::*page;
};
const PanelLook Panels[] = {{"tu", {0.6f, 0.95f, 0.85f, 1}, &uiEvent::PageNum1},
                            {"zi", {0.75f, 0.87f, 0.77f, 1}, &uiEvent::PageNum2},
                            {"cuowu", {1, 0.7f, 0.77f, 1}, &uiEvent::PageNum3}};
const PanelLook* look(const std::string& name) {
  for (auto& p : Panels)
    if (name == p.name) return &p;
  return nullptr;
}

void tint(engine::SceneObject* o, engine::Color c) {
  if (auto* img = o ? o->getComponent<engine::Image>() : nullptr) img->color = c;
}

// "(Clone)" is seven characters, hence the erase length. The loop also handles a copy of a copy:
// "ma(Clone)(Clone)" gives "ma", which can match a name in tuButtonAll.
std::string withoutClone(std::string name) {
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  return name;
}

// Children that stay past this frame.
std::vector<engine::SceneObject*> live(engine::SceneObject* o) {
  // A null object gives an empty list, so callers may pass a row or strip that was not found.
  std::vector<engine::SceneObject*> out;
  if (o)
    for (auto& c : o->children())
      if (!c->markedForDestroy()) out.push_back(c.get());
  return out;
}

float width(engine::SceneObject* o) { return o->transform().rect().width; }
// sizeDelta is relative to the anchors, so the change in width is added to it: rect 1000, delta
// -200 and a wanted 1300 give delta 100.
void setWidth(engine::SceneObject* o, float w) {
  auto& t = o->transform();
  engine::Vec2 d = t.sizeDelta();
  t.setSizeDelta({d.x + (w - t.rect().width), d.y});
}
}  // namespace

void uiEvent::start() {
  instance.reset(this);
  cuowu = false;
  auto* holder = object().child(0);
  CenTer.reset(holder ? holder->find("CenTer") : nullptr);
  // Must come before buildCuowu, which looks the wrong characters up in ziButtonAll. That routine
  // also calls initializeRect for "cuowu", once its pages exist.
  registerZiButtons();
  startRoutine(buildCuowu());
  initializeRect("tu");
  initializeRect("zi");
  // Opened from the parents' page: straight on the wrong-character panel.
  engine::SceneObject* wrong = literacyOpening::take() && CenTer.get() ? CenTer->find("cuowu") : nullptr;
  ButtonOpenGameobject(wrong ? wrong->siblingIndex() : 0);
}

void uiEvent::onDestroy() {
  if (instance.get() == this) instance.reset();
}

// Child 0 of "Panel" is the row of pages and child 1 the dot strip, so their order in the scene
// matters.
engine::SceneObject* uiEvent::row(const std::string& panel) const {
  auto* c = CenTer.get();
  auto* p = c ? c->find(panel + "/Panel") : nullptr;
  return p ? p->child(0) : nullptr;
}

engine::SceneObject* uiEvent::dots(const std::string& panel) const {
  auto* c = CenTer.get();
  auto* p = c ? c->find(panel + "/Panel") : nullptr;
  return p ? p->child(1) : nullptr;
}

// The first page is taken as full, so its button count is the capacity of a wrong-character page.
// 0 means unknown; the wrong characters then share one page.
int uiEvent::pageSize() const {
  auto* r = row("zi");
  auto* first = r ? r->child(0) : nullptr;
  return first ? static_cast<int>(first->childCount()) : 0;
}

void uiEvent::registerZiButtons() {
  ziButtonAll.clear();
  auto* r = row("zi");
  if (!r) return;
  for (auto& page : r->children())
    for (auto& button : page->children()) {
      // The first button with a name keeps the entry.
      if (ziButtonAll.count(button->name())) {
        engine::Log::error("获取按钮名字重复" + button->name());
        continue;
      }
      ziButtonAll[button->name()].reset(button.get());
    }
}

// A negative index counts as 0; an index with no child leaves the panels hidden.
void uiEvent::ButtonOpenGameobject(int a) {
  auto* c = CenTer.get();
  if (!c) return;
  for (auto& p : c->children()) p->setActive(false);
  if (auto* shown = c->child(static_cast<size_t>(std::max(a, 0)))) shown->setActive(true);
}

// Returns the panel to its first page. Call it again after pages or dots come or go, since both
// widths and the pivot depend on their number.
void uiEvent::initializeRect(const std::string& name) {
  auto* r = row(name);
  auto* d = dots(name);
  if (!r || !d) return;
  auto pages = live(r);
  if (!pages.empty()) {
    float w = 0;
    for (auto* p : pages) w += width(p);
    setWidth(r, w);
    // The pivot goes to the middle of the first page: with 3 equal pages, 1/6 of the row. Position
    // 0 then shows that page, and mayMove measures from there.
    r->transform().setPivot({1.0f / (2.0f * static_cast<float>(pages.size())), 0.5f});
    r->transform().setLocalPosition({0, 0, 0});
  }
  auto strip = live(d);
  setWidth(d, 80.0f * static_cast<float>(strip.size()) - 50);
  if (strip.empty()) return;
  for (auto* dot : strip) tint(dot, White);
  if (auto* l = look(name)) {
    tint(strip[0], l->colour);
    this->*(l->page) = 0;
  }
}

// With 3 pages of 1300 the row is 3900 wide and rests at 0, -1300 or -2600. Right is refused at
// -2600, which is below the limit of -2500, and left is refused at 0. The slack of 100 keeps a
// small drift in x from letting the row pass an end.
bool uiEvent::mayMove(engine::SceneObject* r, int direction) const {
  float x = r->transform().localPosition().x;
  if (direction < 0) return x < -100;
  auto* first = r->child(0);
  return first && x > (width(first) - width(r)) + 100;
}

void uiEvent::leftButton(engine::SceneObject* r) {
  if (!Top::instance || !Top::instance->dianji || !r) return;
  startRoutine(GoDirection(r, -1));
}

void uiEvent::rightButton(engine::SceneObject* r) {
  if (!Top::instance || !Top::instance->dianji || !r) return;
  startRoutine(GoDirection(r, 1));
}

// direction -1: left (the row moves right, the previous page shows), +1: right.
engine::Routine uiEvent::GoDirection(engine::SceneObject* r, int direction) {
  // Held as refs because the slide spans 52 frames, and Top or the row may be gone when the
  // routine resumes.
  engine::Ref<Top> top(Top::instance.get());
  // Cleared before the first wait, so another arrow or character click is refused while the row
  // moves.
  top->dianji = false;
  if (!mayMove(r, direction)) {
    top->dianji = true;
    co_return;
  }
  engine::Ref<engine::SceneObject> moving(r);
  for (int i = 0; i < PageFrames; ++i) {
    if (!moving) co_return;
    engine::Vec3 p = moving->transform().localPosition();
    // 1300 / 52 is 25 units a frame, so the full loop moves the row by one page width.
    p.x -= static_cast<float>(direction) * (PageWidth / PageFrames);
    moving->transform().setLocalPosition(p);
    co_await engine::nextFrame();
  }
  // The row hangs under "Panel", and that under the named panel, which decides the colour and the
  // page member.
  auto* panel = moving && moving->parent() ? moving->parent()->parent() : nullptr;
  if (const PanelLook* l = panel ? look(panel->name()) : nullptr) {
    auto strip = live(moving->parent()->find("page"));
    int& page = this->*(l->page);
    if (page >= 0 && static_cast<size_t>(page) < strip.size()) tint(strip[static_cast<size_t>(page)], White);
    page += direction;
    if (page >= 0 && static_cast<size_t>(page) < strip.size()) tint(strip[static_cast<size_t>(page)], l->colour);
  }
  if (top) top->dianji = true;
}

void uiEvent::gameButtonClick() {
  auto* top = Top::instance.get();
  if (!top || !top->dianji) return;
  top->dianji = false;
  nowButton.reset(world().events().selected());
  auto* button = nowButton.get();
  if (!button) {
    engine::Log::error("点击的按钮为空");
    top->dianji = true;
    return;
  }
  std::string name = withoutClone(button->name());
  engine::Log::info("点击的按钮的名字" + name);
  // Whichever panel the button is in, it is looked up by name. gameZi is then read at the same
  // position, so the two lists must keep the same order.
  auto found = std::find_if(tuButtonAll.begin(), tuButtonAll.end(),
                            [&](const engine::Ref<engine::SceneObject>& b) { return b && b->name() == name; });
  auto* g = game::instance.get();
  if (found == tuButtonAll.end() || !g) {
    engine::Log::error("点击的按钮未在tuButtonAll中");
    top->CtrlUiWindow(false);
    top->CtrlgameWindow(true);
    top->dianji = true;
    return;
  }
  int index = static_cast<int>(found - tuButtonAll.begin());
  g->correct = static_cast<size_t>(index) < g->gameZi.size() && g->gameZi[static_cast<size_t>(index)]
                   ? g->gameZi[static_cast<size_t>(index)]->name()
                   : "";
  g->gameContentNum1 = index;
  engine::SceneObject* a = button;
  // Page, row, "Panel", panel: four steps up reach the name that marks a wrong-character button.
  // Its place in cuowuButtonAll is the kind of index ReduceCuowuButton takes.
  for (int i = 0; i < 4 && a; ++i) a = a->parent();
  if (a && a->name() == "cuowu") {
    cuowu = true;
    auto at = std::find_if(cuowuButtonAll.begin(), cuowuButtonAll.end(),
                           [&](const engine::Ref<engine::SceneObject>& b) { return b.get() == button; });
    g->gameContentNum2 = static_cast<int>(at - cuowuButtonAll.begin());
    engine::Log::info("===========" + std::to_string(g->gameContentNum2));
  }
  g->startRoutine(g->BuildGame(name));
  top->CtrlUiWindow(false);
  top->CtrlgameWindow(true);
  top->dianji = true;
}

void uiEvent::uploadList() {
  if (auto* p = PlayNum::instance.get()) p->AddShizipinduData(CuowuNum, CuowuZi);
}

// A page and its dot go in together, since GoDirection uses the page number as an index into the
// dots.
void uiEvent::addCuowuPage() {
  auto* r = row("cuowu");
  auto* d = dots("cuowu");
  if (window && r) world().instantiate(*window, r);
  if (cuowupage && d) world().instantiate(*cuowupage, d);
  ++cuowuButtPages;
}

// Copies the matching "zi" button and appends it to cuowuButtonAll, which keeps that list in page
// order.
engine::SceneObject* uiEvent::placeCuowuButton(const std::string& name, engine::SceneObject* page) {
  auto it = ziButtonAll.find(name);
  if (it == ziButtonAll.end() || !it->second || !page) {
    engine::Log::info("错字不是字按钮，跳过：" + name);
    return nullptr;
  }
  auto* b = world().instantiate(*it->second, page);
  tint(b, cuowuButtonColor);
  cuowuButtonAll.emplace_back(b);
  return b;
}

engine::Routine uiEvent::buildCuowu() {
  auto* r = row("cuowu");
  auto* d = dots("cuowu");
  if (!r || !d) co_return;
  for (auto* p : live(r)) world().destroy(p);
  for (auto* p : live(d)) world().destroy(p);
  cuowuButtonAll.clear();
  co_await engine::nextFrame();
  auto* record = PlayNum::instance.get();
  CuowuNum = record ? record->CuowuNum : 0;
  CuowuZi = record ? record->CuowuZi : "";
  cuowuButtPages = 0;
  if (CuowuZi.empty()) {
    engine::Log::info("没有错误字");
    showEmptyNote();
    co_return;
  }
  auto names = wrongEntries(CuowuZi);
  // Dropped before the pages are counted, so unknown entries leave no gaps and no surplus page.
  std::erase_if(names, [&](const std::string& n) {
    if (ziButtonAll.count(n)) return false;
    engine::Log::info("错字不是字按钮，跳过：" + n);
    return true;
  });
  int size = pageSize();
  int count = static_cast<int>(names.size());
  // Rounds up: 7 names at 3 a page give (7 + 2) / 3 = 3 pages.
  int pages = size > 0 ? (count + size - 1) / size : (count > 0 ? 1 : 0);
  for (int i = 0; i < pages; ++i) addCuowuPage();
  co_await engine::nextFrame();
  initializeRect("cuowu");
  // CuowuZi is not empty here, so substr(1) cannot throw; it drops the "|" that AddcuowuButton
  // puts before an entry.
  engine::Log::info("================" + CuowuZi.substr(1));
  int made = 0;
  for (int i = 0; i < count; ++i) {
    auto* rowNow = row("cuowu");
    if (!rowNow) co_return;
    auto pagesNow = live(rowNow);
    size_t page = size > 0 ? static_cast<size_t>(i / size) : 0;
    if (page >= pagesNow.size()) break;
    if (placeCuowuButton(names[static_cast<size_t>(i)], pagesNow[page])) ++made;
    co_await engine::nextFrame();
  }
  showEmptyNote();
  engine::Log::info("初始化有" + std::to_string(made) + "个错误按钮");
  if (made != CuowuNum)
    engine::Log::error("生成的错误按钮个数不对，num != CuowuNum，num=" + std::to_string(made) +
                       ",CuowuNum=" + std::to_string(CuowuNum));
}

// The record is changed and uploaded before the panel is touched, so a missing row costs the
// button but not the entry.
engine::Routine uiEvent::AddcuowuButton(std::string gamename) {
  if (wrongListed(CuowuZi, gamename)) {
    engine::Log::info("错字有了，不增加");
    co_return;
  }
  ++CuowuNum;
  CuowuZi += "|" + gamename;
  engine::Log::info("现有错字===" + CuowuZi);
  uploadList();
  auto* r = row("cuowu");
  if (!r) co_return;
  int size = pageSize();
  auto pages = live(r);
  if (pages.empty() || (size > 0 && static_cast<int>(pages.back()->childCount()) >= size)) {
    addCuowuPage();
    co_await engine::nextFrame();
    initializeRect("cuowu");
  }
  pages = live(row("cuowu"));
  if (!pages.empty()) placeCuowuButton(gamename, pages.back());
  showEmptyNote();
}

// The list entry goes even when index is out of range; no button is removed then.
engine::Routine uiEvent::ReduceCuowuButton(std::string gamename, int index) {
  CuowuNum = std::max(0, CuowuNum - 1);
  CuowuZi = wrongWithout(CuowuZi, gamename);
  engine::Log::info("现有错字===" + CuowuZi);
  uploadList();
  if (index >= 0 && static_cast<size_t>(index) < cuowuButtonAll.size()) {
    if (auto* b = cuowuButtonAll[static_cast<size_t>(index)].get()) world().destroy(b);
    cuowuButtonAll.erase(cuowuButtonAll.begin() + index);
  }
  co_await engine::nextFrame();
  int size = pageSize();
  // The gap travels along the pages: at 3 a page, 2, 3, 1 becomes 3, 2, 1, then 3, 3, 0, and the
  // empty page goes with one dot. Pages are read afresh in each round because the loop itself
  // changes them.
  for (size_t i = 0;; ++i) {
    auto* r = row("cuowu");
    if (!r) co_return;
    auto pages = live(r);
    if (i >= pages.size()) break;
    auto* page = pages[i];
    if (i + 1 < pages.size() && size > 0 && static_cast<int>(live(page).size()) < size) {
      auto next = live(pages[i + 1]);
      if (!next.empty()) next.front()->setParent(page);
    }
    if (live(page).empty()) {
      world().destroy(page);
      auto strip = live(dots("cuowu"));
      if (!strip.empty()) world().destroy(strip.back());
      --cuowuButtPages;
      co_await engine::nextFrame();
      initializeRect("cuowu");
      // At i = 0 the unsigned decrement wraps, and the loop's ++i brings it back to 0.
      --i;  // the next page has moved into this place
    }
  }
  showEmptyNote();
}

// An empty wrong-character panel says so and offers the game; its arrows have nothing to page.
void uiEvent::showEmptyNote() {
  auto* c = CenTer.get();
  if (!c) return;
  // Judged by the buttons, not by CuowuZi, so a list whose names have no "zi" button also counts
  // as empty.
  bool empty = cuowuButtonAll.empty();
  if (auto* note = c->find("cuowu/empty")) note->setActive(empty);
  for (const char* arrow : {"cuowu/left", "cuowu/right"})
    if (auto* a = c->find(arrow)) a->setActive(!empty);
}

}  // namespace pinyin::shizipindu
