/*
 * Drives the letter game through flags polled in fixedUpdate(). start() draws the round, lays the
 * first loop on the birds and plays the introduction, which raises nexSense; fixedUpdate() then
 * says the target. A landing counts the answer and poses the bear, bearAnimator() plays the
 * feedback and raises fwFlag 2.5 seconds later, and nextSense() moves playTime on. When the
 * letters run out, the score is shown. update() handles only the reminders given while the child
 * hesitates.
 */
#include "games/runner/player.h"

#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "games/runner/birdMain.h"
#include "games/runner/scoreCompute.h"

namespace pinyin::pingyin {

engine::Ref<player> player::instance;

// Draws by rejection: a value already in out is dropped and drawn again, so the order is random
// too. GetRandomArray(6, 0, 5) is thus a shuffle of 0 to 5; a count of 0 or a reversed range gives
// an empty list.
std::vector<int> GetRandomArray(int Number, int minNum, int maxNum) {
  std::vector<int> out;
  if (Number <= 0 || maxNum < minNum) return out;
  Number = std::min(Number, maxNum - minNum + 1);  // more distinct values cannot be drawn
  out.reserve(static_cast<size_t>(Number));
  while (static_cast<int>(out.size()) < Number) {
    int v = engine::Random::range(minNum, maxNum + 1);
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

namespace {
void setShown(engine::SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}
engine::Animator* animatorOf(engine::SceneObject* o) { return o ? o->getComponent<engine::Animator>() : nullptr; }
}  // namespace

void player::start() {
  instance = this;
  scoreRight = scoreError = 0;
  engine::SceneObject* parent = object().parent();
  auto sibling = [&](const char* name) -> engine::SceneObject* {
    if (parent) return parent->find(name);
    engine::Scene* s = object().scene();
    return s ? s->findRoot(name) : nullptr;
  };
  if (!bird) bird = sibling("bird");
  if (!girl) girl = sibling("girl");
  if (!next) next = sibling("next");
  if (!anim) anim = object().getComponent<engine::Animator>();
  engine::Scene* scene = world().activeScene();
  scenseName = scene ? scene->name() : "";
  engine::Vec3 p = transform().position();
  playerPosition = {p.x, p.y};
  // The order matters: birdNumber() needs scenseName, and renderZm() slices the zmList that
  // drawRound() has just cut down.
  drawRound();
  renderZm();
  startRoutine(introduction());
}

void player::onDestroy() {
  // Another player may have registered itself since; an old one going away must not clear that
  // reference.
  if (instance.get() == this) instance = nullptr;
}

engine::Routine player::introduction() {
  for (auto& clip : starSound) {
    playOneSound(clip);
    co_await engine::seconds(clip ? clip->length : 0);
  }
  engine::Log::info("打开nexSense");
  // fixedUpdate() holds the first target back until nexSense is up and girlFlag is down.
  nexSense = true;
  girlFlag = false;
}

void player::drawRound() {
  size_t L = zmList.size();
  // A list no longer than the round is kept whole and in its own order.
  if (roundSize <= 0 || L <= static_cast<size_t>(roundSize)) return;
  std::vector<int> picked = GetRandomArray(roundSize, 0, static_cast<int>(L) - 1);
  std::vector<std::string> letters;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::shared_ptr<engine::AudioClip>> sounds;
  for (int i : picked) {
    size_t at = static_cast<size_t>(i);
    letters.push_back(zmList[at]);
    // A letter without a picture or sound gets a null entry, so one index still fits all three
    // lists.
    sprites.push_back(at < zmSpritList.size() ? zmSpritList[at] : nullptr);
    sounds.push_back(at < zmSoundList.size() ? zmSoundList[at] : nullptr);
  }
  zmList = std::move(letters);
  zmSpritList = std::move(sprites);
  zmSoundList = std::move(sounds);
  std::string shown;
  for (auto& l : zmList) shown += (shown.empty() ? "" : " ") + l;
  engine::Log::info("本轮字母：" + shown);
}

// In scene shenmu, the name shenmu12 gives 1 and then 12, while shenmu, shenmu3a and shenmu1001
// give 0. Stopping above 1000 keeps a long run of digits from overflowing k.
int player::birdNumber(const std::string& birdName) const {
  if (birdName.size() <= scenseName.size() || birdName.compare(0, scenseName.size(), scenseName) != 0) return 0;
  int k = 0;
  for (size_t i = scenseName.size(); i < birdName.size(); ++i) {
    if (birdName[i] < '0' || birdName[i] > '9') return 0;
    k = k * 10 + (birdName[i] - '0');
    if (k > 1000) return 0;
  }
  return k;
}

void player::renderZm() {
  size_t L = zmList.size(), offset = loopOffset();
  // Fewer than six letters are left. With 8 letters in loop 2, offset is 6 and r is 2: ZM gets the
  // last two and zmIndex shuffles 0 and 1. With none left both become empty, which fixedUpdate()
  // takes as the end of the round.
  if (L < offset + 6) {
    size_t r = L > offset ? L - offset : 0;
    zmIndex = GetRandomArray(static_cast<int>(r), 0, static_cast<int>(r) - 1);
    ZM.assign(zmList.begin() + static_cast<long>(std::min(offset, L)), zmList.end());
  } else {
    zmIndex = GetRandomArray(static_cast<int>(zmIndex.size()), 0, static_cast<int>(zmIndex.size()) - 1);
    if (zmIndex.size() < 6) zmIndex = GetRandomArray(6, 0, 5);
    ZM.assign(zmList.begin() + static_cast<long>(offset), zmList.begin() + static_cast<long>(offset + 6));
  }
  std::string order;
  for (int i : zmIndex) order += (order.empty() ? "" : " ") + ZM[static_cast<size_t>(i)];
  engine::Log::info("字母排列：" + order);
  engine::SceneObject* row = bird.get();
  if (!row) return;
  for (auto& child : row->children()) {
    if (child->markedForDestroy()) continue;
    int k = birdNumber(child->name());
    if (k < 1) continue;
    // A short loop has no letter for this bird. Later loops are never longer, so the bird is not
    // needed again.
    if (static_cast<size_t>(k) > ZM.size()) {
      world().destroy(child.get());
      continue;
    }
    // Each loop shows its own letters: the picture at the letter's place in zmList.
    size_t at = offset + static_cast<size_t>(zmIndex[static_cast<size_t>(k - 1)]);
    engine::SceneObject* letter = child->find("letter");
    auto* sr = letter ? letter->getComponent<engine::SpriteRenderer>() : nullptr;
    if (sr && at < zmSpritList.size()) sr->sprite = zmSpritList[at];
    // The letter written over its picture, v as ü.
    engine::SceneObject* written = letter ? letter->find("Text") : nullptr;
    if (auto* t = written ? written->getComponent<engine::Text>() : nullptr; t && at < zmList.size()) {
      std::string shown = zmList[at];
      for (size_t p = shown.find('v'); p != std::string::npos; p = shown.find('v', p)) shown.replace(p, 1, "ü");
      t->text = shown;
    }
  }
}

// The pointer leads into ZM, which renderZm() refills, so it must not be kept across loops.
const std::string* player::target() const {
  size_t i = static_cast<size_t>(playTime - 1);
  return playTime >= 1 && i < ZM.size() ? &ZM[i] : nullptr;
}

bool player::awaitingAnswer() const {
  auto* row = birdMain::instance.get();
  // The test on next covers a gap: nextSense() may clear moveOnPending_ while feedback clips still
  // run, and next stays shown until the new target has been asked.
  return row && !completed && !girlFlag && !nexSense && !fwFlag && !moveOnPending_ && !(next && next->activeSelf()) &&
         !row->paoStatus && (row->tapStatus || row->first) && target();
}

void player::update() {
  float dt = world().time().deltaTime();
  bool waiting = waitingForTap();
  if (pulse_ > 0) {
    auto* row = birdMain::instance.get();
    // waiting cannot decide this, because it is false while the reminder's own sound plays and the
    // pulse would stop at once.
    bool tapped = !row || completed || row->paoStatus || !(row->tapStatus || row->first);
    pulse_ = tapped ? 0 : pulse_ - dt;
    // Three swells of the birds while the child has not tapped, then back to their size.
    pulseBirds(pulse_ > 0 ? 1 + 0.15f * std::abs(std::sin(pulse_ * 3.14159265f / 0.6f)) : 1);
  }
  if (!waiting) {
    // Sound resets the count as well, so idleSeconds measures silence after the target has been
    // said, not time since it began.
    idle_ = 0;
    return;
  }
  idle_ += dt;
  if (idle_ >= idleSeconds && reprompts_ < maxReprompts) sayTargetAgain();
}

// Called only while waitingForTap() holds, so target() is not null here.
void player::sayTargetAgain() {
  size_t sound = loopOffset() + static_cast<size_t>(playTime - 1);
  ++reprompts_;
  idle_ = 0;
  engine::Log::info("再说一次：" + *target());
  if (sound < zmSoundList.size()) playOneSound(zmSoundList[sound]);
  // Each swell takes 0.6 seconds, so 1.8 gives three, with the scale peaking at 1.15 when 1.5, 0.9
  // and 0.3 seconds are left.
  pulse_ = 1.8f;
}

// Works while a sound is still playing, unlike the automatic reminder, and does not use up one of
// the maxReprompts.
void player::replaySound() {
  if (!awaitingAnswer()) return;
  size_t sound = loopOffset() + static_cast<size_t>(playTime - 1);
  idle_ = 0;
  engine::Log::info("再听一次：" + *target());
  if (sound < zmSoundList.size()) playOneSound(zmSoundList[sound]);
}

// Sets the scale outright instead of multiplying the current one, so calls in successive frames do
// not add up.
void player::pulseBirds(float scale) {
  engine::SceneObject* row = bird.get();
  if (!row) return;
  for (auto& child : row->children())
    if (!child->markedForDestroy() && birdNumber(child->name()) > 0)
      child->transform().setLocalScale({scale, scale, 1});
}

bool player::audioPlaying() const {
  auto* a = object().getComponent<engine::AudioSource>();
  return a && a->isPlaying();
}

void player::fixedUpdate() {
  setShown(girl.get(), girlFlag);
  setShown(next.get(), nextFlag);
  // Comes before the loop check so that a playTime raised here is seen in the same tick.
  if (fwFlag) nextSense();
  // After the sixth target playTime is 7 and (7 - 1) % 6 is 0, so the next loop starts at 1. The
  // test for 2 or more keeps playTime 1, where the remainder is also 0, from starting loops
  // endlessly.
  if (playTime >= 2 && (playTime - 1) % 6 == 0) {
    playTime = 1;
    ++shenmuLoopTime;
    renderZm();
    return;
  }
  // In loop 2 with playTime 3 this is 6 + 2 = 8, an index into the whole round's sounds, whereas
  // ZM holds the current loop only.
  size_t sound = loopOffset() + static_cast<size_t>(playTime - 1);
  if (sound < zmSoundList.size() && static_cast<size_t>(playTime) <= ZM.size()) {
    if (!girlFlag && nexSense && !moveOnPending_) {
      engine::Log::info("进入字母音频");
      playOneSound(zmSoundList[sound]);
      idle_ = 0;
      reprompts_ = 0;
      // Lowering nexSense makes the target sound once; otherwise it would restart on every tick.
      nexSense = false;
      nextFlag = false;
    }
  } else if (static_cast<size_t>(playTime) > ZM.size() || sound >= zmSoundList.size()) {
    // Reached when either letters or sounds run out. The state stays like this, so completed keeps
    // the score from being computed again each tick.
    if (!completed) {
      nextFlag = false;
      computedScore();
    }
  }
}

// All sounds share the one AudioSource on this object, created at first need, which is why
// audioPlaying() has a single source to ask. A null clip leaves the current sound alone.
void player::playOneSound(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) return;
  auto* a = object().getComponent<engine::AudioSource>();
  if (!a) {
    a = object().addComponent<engine::AudioSource>();
    a->playOnAwake = false;
  }
  a->setClip(std::move(clip));
  a->play();
}

void player::computedScore() {
  completed = true;
  auto* panel = scoreCompute::instance.get();
  if (panel) panel->toggleScoreBox(true);
  // The scene is marked as done whatever the score, and even when there is no panel.
  world().store().setString(scenseName, "true");
  engine::Log::info("成绩：" + scoreText(scoreRight, static_cast<int>(zmList.size())));
  if (panel) panel->computeScore(scoreRight, scoreError, static_cast<int>(zmList.size()));
}

void player::onCollisionEnter2D(engine::Collider2D&) {
  auto* row = birdMain::instance.get();
  if (!row) return;
  row->first = false;
  if (auto* box = animatorOf(row->tapObj ? row->tapObj->find("box_anim") : nullptr)) {
    box->setBool("open", false);
    box->setBool("close", true);
  }
  if (auto* a = anim.get()) {
    a->setBool("pao", false);
    a->setBool("idel", false);
    a->setBool("xiao", result);
    a->setBool("ku", !result);
  }
  // One run may touch more than once; with scoreAddFlage lowered, further contacts change the pose
  // but not the score.
  if (scoreAddFlage) {
    if (result)
      ++scoreRight;
    else
      ++scoreError;
  }
  scoreAddFlage = false;
}

void player::bearAnimator() {
  if (engine::SceneObject* n = next.get()) {
    engine::SceneObject* ku = n->find("ku");
    if (auto* sr = ku ? ku->getComponent<engine::SpriteRenderer>() : nullptr)
      sr->sprite = result ? yesSprite : noSprite;
    if (auto* a = animatorOf(n->find("hei"))) a->setBool("play", false);
    if (auto* a = animatorOf(ku)) a->setBool("play", false);
  }
  nexSense = false;
  nextFlag = true;
  // Two waits run side by side. If the clips end first, nexSense is up early and moveOnPending_
  // stops the old target from being asked again; if the 2.5 seconds end first, playTime rises but
  // the new target waits for nexSense.
  moveOnPending_ = true;
  startRoutine(playClips(result ? birdClickAudioYes : birdClickAudioNo, true));
  invokeLater(2.5, [this] { fwFlag = true; });
}

// Takes the clips by value because the routine goes on after the caller has returned. Clips of 1
// and 1.5 seconds with waitAgain raise nexSense after 1 + 1.5 + 1.5 = 4 seconds; an empty list
// adds no wait.
engine::Routine player::playClips(std::vector<std::shared_ptr<engine::AudioClip>> clips, bool waitAgain) {
  double last = 0;
  for (auto& clip : clips) {
    playOneSound(clip);
    last = clip ? clip->length : 0;
    co_await engine::seconds(last);
  }
  if (waitAgain) co_await engine::seconds(last);
  nexSense = true;
}

void player::nextSense() {
  auto* row = birdMain::instance.get();
  // The prize loses its body and collider before it is put back at the tap position and hidden, so
  // it neither falls nor collides there.
  if (engine::SceneObject* prize = row ? row->jiangpinTempGameObject.get() : nullptr) {
    if (auto* body = prize->getComponent<engine::Rigidbody2D>()) world().destroy(body);
    if (auto* box = prize->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    prize->transform().setPosition({row->tapPosition.x, row->tapPosition.y, 0});
    prize->setActive(false);
  }
  fwFlag = false;
  moveOnPending_ = false;
  ++playTime;
  if (auto* a = anim.get()) {
    a->setBool("ku", false);
    a->setBool("pao", false);
    a->setBool("xiao", false);
    a->setBool("idel", true);
  }
  if (row) row->tapStatus = true;
}

}  // namespace pinyin::pingyin
