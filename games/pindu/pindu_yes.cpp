/*
 * Runs the rounds of the spelling game. start shows the first target and gathers the letter tiles;
 * a tap on confirm compares the label with the target's object name, shows the right or wrong
 * feedback, and queues its sound and the follow-up step. zi_Number is the shared position: it
 * moves on after a right answer and stays put after a wrong one. Both paths end by resetting the
 * answer, so the next try starts empty.
 */
#include "games/pindu/pindu_yes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "games/pindu/pindu_text.h"
#include "lessonkit/GoodGame.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"

namespace pinyin::pindu {

namespace {
engine::AudioSource* audioOf(engine::SceneObject* o) { return o ? o->getComponent<engine::AudioSource>() : nullptr; }
bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
void setShown(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->setActive(on);
}
}  // namespace

void pindu_yes::collectTiles(engine::SceneObject* ziMu, std::vector<engine::Ref<engine::SceneObject>>& parents,
                             std::vector<engine::Ref<engine::SceneObject>>& tiles) {
  parents.clear();
  tiles.clear();
  if (!ziMu) return;
  for (auto& holder : ziMu->children()) {
    parents.emplace_back(holder.get());
    // Pushed in step with parents, so index i in both lists belongs to the same holder.
    tiles.emplace_back(holder->child(0));
  }
}

void pindu_yes::start() {
  zi.clear();
  if (auto* z = Zi.get())
    for (auto& c : z->children()) zi.emplace_back(c.get());
  for (size_t i = 0; i < zi.size(); ++i) setShown(zi[i], i == 0);
  collectTiles(ZiMu.get(), zimuParents, zimu);
  auto* instruction = audioOf(object().parent());
  // With no audio source on the parent, nothing is awaited and the first target is not played from
  // here. A source without a clip gives a wait of 0.
  if (instruction && !zi.empty()) {
    firstPending_ = true;
    startRoutine(firstAfterInstruction(instruction->clip ? instruction->clip->length : 0));
  }
}

engine::Routine pindu_yes::firstAfterInstruction(double seconds) {
  co_await engine::seconds(seconds);
  // Cleared before playing, as from here on voicePlaying sees the target's own audio source.
  firstPending_ = false;
  engine::SceneObject* first = zi[0].get();
  if (first) engine::Log::info("说明放完，播放第一个音节 " + first->name());
  if (auto* a = audioOf(first)) a->play();
}

bool pindu_yes::voicePlaying() const {
  auto playing = [](engine::SceneObject* o) {
    auto* a = audioOf(o);
    return a && a->isPlaying();
  };
  const engine::SceneObject& self = object();
  // Children 0 and 1 carry the right and wrong sounds that playChild starts.
  if (firstPending_ || playing(self.parent()) || playing(self.child(0)) || playing(self.child(1))) return true;
  if (playing(Yes.get()) || playing(No.get())) return true;
  return zi_Number >= 0 && static_cast<size_t>(zi_Number) < zi.size() &&
         playing(zi[static_cast<size_t>(zi_Number)].get());
}

void pindu_yes::onMouseDown() {
  // Visible feedback means its delayed calls are still due. Its sound starts a second or more
  // later, so voicePlaying alone would let a second tap through and queue another Yes_Next,
  // skipping a target.
  if (voicePlaying() || shown(Yes) || shown(No)) return;
  if (zi.empty()) {
    if (!loggedEmpty_) engine::Log::error("拼读游戏没有目标音节");
    loggedEmpty_ = true;
    return;
  }
  if (auto* counters = GoodGame::instance.get()) counters->Add_hudong();
  auto* label = text.get();
  engine::SceneObject* target = zi[static_cast<size_t>(zi_Number)].get();
  if (label && target && label->text == target->name()) {
    if (auto* bar = scoreMain::instance.get()) bar->createXing();
    setShown(Yes, true);
    invokeLater(1, [this] { Yes_AudioPlay(); });
    invokeLater(3, [this] { Yes_Next(); });
  } else {
    setShown(No, true);
    // The sound comes at 1.5 seconds and the reset at 3, both counted from the tap.
    invokeLater(1.5, [this] { No_AudioPlay(); });
    invokeLater(3, [this] { No_begin(); });
  }
}

void pindu_yes::playChild(size_t index) {
  if (auto* a = audioOf(object().child(index))) a->play();
}

void pindu_yes::Yes_AudioPlay() { playChild(0); }
void pindu_yes::No_AudioPlay() { playChild(1); }

void pindu_yes::Yes_Next() {
  // The last target ends the game: with three targets, zi_Number 2 gives 2 + 1 >= 3.
  if (static_cast<size_t>(zi_Number) + 1 >= zi.size()) {
    auto* next = TgameObject.get();
    if (next && next->name() == "goodgame") {
      if (auto* screen = goodGameMain::instance.get()) {
        auto* bar = scoreMain::instance.get();
        auto* counters = GoodGame::instance.get();
        engine::Scene* scene = object().scene();
        // A missing score bar or counter object is passed as 0, and a missing scene as an empty
        // name.
        screen->toggleGoodGame(bar ? bar->scoreNum : 0, counters ? counters->kaikou : 0,
                               counters ? counters->hudong : 0, scene ? scene->name() : "");
        // Nothing in this game is spoken by the child: the star screen leaves out its 开口
        // (spoken answers) column rather than show a 0 that reads as a failure.
        if (auto* value = screen->Text_kaikou.get()) {
          engine::SceneObject* column = value->parent();
          // The column is the number and its caption; anything larger is not the game's to hide.
          (column && column->childCount() <= 2 ? column : value)->setActive(false);
        }
      }
    }
    setShown(Yes, false);
    setShown(TgameObject, true);
    setShown(FgameObject, false);
  } else {
    setShown(Yes, false);
    // The old target is hidden before the index moves, since both lines find their object through
    // zi_Number.
    setShown(zi[static_cast<size_t>(zi_Number)], false);
    ++zi_Number;
    setShown(zi[static_cast<size_t>(zi_Number)], true);
  }
  pindu_text::resetAnswer(text.get(), zimu);
}

void pindu_yes::No_begin() {
  setShown(No, false);
  pindu_text::resetAnswer(text.get(), zimu);
}

// An unset or empty label stops here, so the tiles are reset only when there is an answer to
// clear.
void pindu_no::onMouseDown() {
  auto* label = text.get();
  if (!label || label->text.empty()) {
    engine::Log::info("text为空");
    return;
  }
  pindu_text::resetAnswer(label, zimu);
}

}  // namespace pinyin::pindu
