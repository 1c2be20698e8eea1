/*
 * Runs one spelling exercise at a time. BuildGame() puts the answer's letter tiles and some
 * distractors under "zimu" and the character under "zi"; Go() starts judge(), which compares the
 * text with correct. A right answer closes the game, a wrong one leads to a correction and another
 * try. Building and judging stretch over several frames, so round_ tells a build that the game was
 * closed meanwhile, and judging_ blocks closing and a second judgement.
 */
#include "games/shizipindu/game.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "games/pindu/pindu_text.h"
#include "games/shizipindu/Top.h"
#include "games/shizipindu/uiEvent.h"
#include "progress/MyRoad.h"

namespace pinyin::shizipindu {

namespace {
engine::AudioSource* audioOf(engine::SceneObject* o) { return o ? o->getComponent<engine::AudioSource>() : nullptr; }
double clipLength(engine::SceneObject* o) {
  auto* a = audioOf(o);
  return a && a->clip ? a->clip->length : 0;
}
// Turns "b(Clone)" into "b", so that a copy can be compared with its template; 7 is the length of
// the suffix.
std::string withoutClone(std::string name) {
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  return name;
}
bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
// A tile whose letters occur in the answer would let the answer be put together another way
// (b, a, i for bai; y, u for the whole syllable yu).
bool partOfAnswer(engine::SceneObject& holder, const std::string& answerLetters) {
  auto* tile = holder.child(0);
  std::string joined;
  for (char c : answerLetters)
    if (c != '-') joined += c;
  // The search runs over the letters without dashes: for b-a-i it is "bai", so a tile "ai" is
  // caught although it spans two pieces.
  return tile && !tile->name().empty() && joined.find(tile->name()) != std::string::npos;
}
}  // namespace

void game::start() {
  instance.reset(this);
  gameWindow.reset(object().child(0));
  auto* canvas = part("Canvas");
  auto* label = canvas ? canvas->child(0) : nullptr;
  text.reset(label ? label->getComponent<engine::Text>() : nullptr);
  yes.reset(part("yes"));
  error.reset(part("error"));
  correct.clear();
  gameContentNum1 = gameContentNum2 = 0;
  initializeGame();
}

void game::onDestroy() {
  if (instance.get() == this) instance.reset();
}

engine::SceneObject* game::part(const char* name) const {
  auto* w = gameWindow.get();
  return w ? w->find(name) : nullptr;
}

void game::initializeGame() {
  if (yes) yes->setActive(false);
  if (error) error->setActive(false);
  if (auto* hint = part("hint")) hint->setActive(false);
  if (text) text->text.clear();
  for (const char* holder : {"zi", "zimu"})
    if (auto* h = part(holder))
      for (auto& c : h->children()) world().destroy(c.get());
}

// Children marked for destruction do not block a slot. Positions are compared with half a unit of
// tolerance because they are floats.
bool game::slotTaken(float x) const {
  auto* zimu = part("zimu");
  if (zimu)
    for (auto& h : zimu->children())
      if (!h->markedForDestroy() && std::fabs(h->transform().localPosition().x - x) < 0.5f) return true;
  return false;
}

engine::Routine game::BuildGame(std::string Name) {
  // closeGame() raises round_; after each wait a difference means this build is out of date and
  // must add nothing more.
  const int round = round_;
  initializeGame();
  engine::Log::info("获取正确答案：" + correct + ",按钮名" + Name);
  engine::Ref<engine::SceneObject> zimu(part("zimu")), zi(part("zi"));
  if (!zimu || !zi) co_return;
  while (zimu && zi && (zimu->childCount() > 0 || zi->childCount() > 0)) co_await engine::nextFrame();
  // The old children had to be gone first, because childCount() decides below how many tiles are
  // still wanted.
  if (!zimu || !zi || round != round_) co_return;

  std::string letters = MyRoad::StringReplaceNumber(Name, "");
  std::vector<std::string> items;
  // For "b-ai" the first dash is at 1, giving "b", and the rest from 2 gives "ai". A name without
  // a dash becomes one item, so items[0] exists in every case.
  for (size_t at = 0;;) {
    size_t dash = letters.find('-', at);
    items.push_back(letters.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
    if (dash == std::string::npos) break;
    at = dash + 1;
  }
  engine::Log::info("正确字母第一个" + items[0]);

  std::uniform_int_distribution<int> slot(0, 4);
  auto templates = gameZiMu;  // the scene's list may change while this waits
  for (auto& t : templates) {
    auto* tile = t ? t->child(0) : nullptr;
    if (!tile) continue;
    for (auto& item : items) {
      if (tile->name() != item) continue;
      engine::Ref<engine::SceneObject> holder(world().instantiate(*t, zimu.get()));
      co_await engine::nextFrame();
      if (!holder || !zimu || round != round_) co_return;
      size_t placed = 0;
      // A tile may move several times: slotTaken() also counts its own place, so each accepted x
      // is a different free slot. With two items it stops after three moves or ten tries.
      for (int tries = 0; tries < 10 && placed <= items.size(); ++tries) {
        float x = zimujPosition[static_cast<size_t>(slot(Num))];
        if (slotTaken(x)) continue;
        holder->transform().setLocalPosition({x, 0, 0});
        ++placed;
      }
    }
    if (zimu->childCount() >= items.size()) break;
  }

  // Distractors: any template but the first, each once, on free slots.
  if (templates.size() > 1) {
    std::uniform_int_distribution<int> pick(1, static_cast<int>(templates.size()) - 1);
    // The 40 tries bound the loop when few templates qualify, so the board may end up with fewer
    // than MaxTiles.
    for (int tries = 0; tries < 40 && zimu && zimu->childCount() < MaxTiles; ++tries) {
      auto& t = templates[static_cast<size_t>(pick(Num))];
      float x = zimujPosition[static_cast<size_t>(slot(Num))];
      if (!t || slotTaken(x) || partOfAnswer(*t, letters)) continue;
      bool present = false;
      // Covers answer tiles and earlier distractors alike.
      for (auto& h : zimu->children()) present = present || withoutClone(h->name()) == t->name();
      if (present) continue;
      engine::Ref<engine::SceneObject> holder(world().instantiate(*t, zimu.get()));
      co_await engine::nextFrame();
      if (!holder || round != round_) co_return;
      holder->transform().setLocalPosition({x, 0, 0});
    }
  }

  auto* ui = uiEvent::instance.get();
  if (!ui || !zi) co_return;
  for (size_t i = 0; i < ui->tuButtonAll.size(); ++i)
    if (ui->tuButtonAll[i] && ui->tuButtonAll[i]->name() == Name) {
      if (i < gameZi.size() && gameZi[i]) world().instantiate(*gameZi[i], zi.get());
      break;
    }
}

void game::Go() {
  auto* zi = part("zi");
  auto* a = audioOf(zi ? zi->child(0) : nullptr);
  // Refuses a new judgement while one runs, while the character's sound plays, while feedback is
  // shown, or when nothing has been spelled.
  if (judging_ || (a && a->isPlaying()) || shown(yes) || shown(error) || !text || text->text.empty()) return;
  startRoutine(judge());
}

engine::Routine game::judge() {
  judging_ = true;
  auto* ui = uiEvent::instance.get();
  std::string name;
  if (ui && gameContentNum1 >= 0 && static_cast<size_t>(gameContentNum1) < ui->tuButtonAll.size() &&
      ui->tuButtonAll[static_cast<size_t>(gameContentNum1)])
    name = ui->tuButtonAll[static_cast<size_t>(gameContentNum1)]->name();
  bool right = text && text->text == correct;
  // Held as a reference because the object may be destroyed during the waits below.
  engine::Ref<engine::SceneObject> feedback(right ? yes.get() : error.get());
  if (right) {
    engine::Log::info("回答正确");
    // Only a round played with cuowu set takes the character off the wrong list; a wrong answer
    // below is added in either mode.
    if (ui && ui->cuowu && !name.empty()) ui->startRoutine(ui->ReduceCuowuButton(name, gameContentNum2));
  } else {
    engine::Log::info("回答错误");
    if (ui && !name.empty()) ui->startRoutine(ui->AddcuowuButton(name));
  }
  if (feedback) feedback->setActive(true);
  co_await engine::seconds(clipLength(feedback.get()));
  auto* goButton = part("Go");
  // The Go button's first child carries the sound for a right answer, its second the one for a
  // wrong answer.
  engine::Ref<engine::SceneObject> sound(goButton ? goButton->child(right ? 0 : 1) : nullptr);
  if (auto* s = audioOf(sound.get())) s->play();
  co_await engine::seconds(clipLength(sound.get()));
  // Must come before closeGame(), which returns at once while judging_ is set.
  judging_ = false;
  if (right) {
    closeGame();
    co_return;
  }
  showCorrection();
}

// After a wrong answer the child sees and hears the right one and spells it again.
void game::showCorrection() {
  // Go() refuses to judge while error is shown, so it has to go before the next try.
  if (error) error->setActive(false);
  if (auto* hint = part("hint")) {
    if (auto* label = hint->getComponent<engine::Text>()) label->text = correct;
    hint->setActive(true);
  }
  cleanText();
  auto* zi = part("zi");
  if (auto* a = audioOf(zi ? zi->child(0) : nullptr)) a->play();
}

// Empties the label and the pindu_text box together and shows every tile again, so the spelling
// can start over. An empty label ends the call early and leaves the tiles as they are.
void game::cleanText() {
  if (!text || text->text.empty()) {
    engine::Log::info("text为空");
    return;
  }
  if (auto* box = pindu_text::_text.get()) {
    box->text.clear();
    box->shengdiao.clear();
  }
  text->text.clear();
  if (auto* zimu = part("zimu"))
    for (auto& h : zimu->children())
      if (auto* tile = h->child(0)) tile->setActive(true);
}

void game::closeGame() {
  if (judging_) return;  // the feedback finishes first
  ++round_;              // a build still under way stops
  if (auto* box = pindu_text::_text.get()) {
    box->text.clear();
    box->shengdiao.clear();
  }
  if (auto* top = Top::instance.get()) {
    top->CtrlgameWindow(false);
    top->CtrlUiWindow(true);
  }
  initializeGame();
  // With correct empty no spelling can count as right, since Go() does not accept an empty text.
  correct.clear();
  gameContentNum1 = gameContentNum2 = 0;
  if (auto* ui = uiEvent::instance.get()) ui->cuowu = false;
}

}  // namespace pinyin::shizipindu
