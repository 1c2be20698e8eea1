#pragma once
// The letter runner's driver on the bear: lays out each loop of six letters on the birds, plays
// the target sounds, counts landings and shows the score.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace pinyin::pingyin {

// Number distinct integers drawn uniformly from minNum to maxNum inclusive.
std::vector<int> GetRandomArray(int Number, int minNum, int maxNum);

class player : public engine::Component {
 public:
  static engine::Ref<player> instance;

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::SceneObject> bird, girl, next;
  std::vector<std::string> zmList;
  int shenmuLoopTime = 1;
  std::vector<std::string> ZM;
  std::vector<int> zmIndex = std::vector<int>(6, 0);
  int playTime = 1;
  std::vector<std::shared_ptr<engine::Sprite>> zmSpritList;
  std::vector<std::shared_ptr<engine::AudioClip>> zmSoundList;
  std::vector<std::shared_ptr<engine::AudioClip>> starSound, birdClickAudioYes, birdClickAudioNo;
  std::shared_ptr<engine::Sprite> yesSprite, noSprite;
  bool girlFlag = true;
  bool nextFlag = false;
  bool nexSense = false;
  bool fwFlag = false;
  bool result = false;
  bool scoreAddFlage = true;
  int scoreRight = 0;
  int scoreError = 0;
  bool completed = false;
  std::string scenseName;
  engine::Vec2 playerPosition;
  // Targets of one round, drawn from the group at the start (0: the whole group).
  int roundSize = 6;
  // Seconds without a tap after which the target is said again, and how often at most.
  float idleSeconds = 8;
  int maxReprompts = 3;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void onCollisionEnter2D(engine::Collider2D& other) override;

  void renderZm();
  void computedScore();
  void bearAnimator();
  void nextSense();
  void playOneSound(std::shared_ptr<engine::AudioClip> clip);
  // The replay control: says the asked target again while the game waits for a tap.
  void replaySound();
  // Keeps roundSize letters of zmList, picked at random, with their pictures and sounds.
  void drawRound();

  // Position in zmList of the current loop's first letter.
  size_t loopOffset() const { return 6 * static_cast<size_t>(shenmuLoopTime - 1); }
  // The bird number after the scene name in a bird's name (0 when there is none).
  int birdNumber(const std::string& birdName) const;
  const std::string* target() const;
  bool audioPlaying() const;
  bool moveOnPending() const { return moveOnPending_; }
  // The target has been asked and not answered yet, whatever plays.
  bool awaitingAnswer() const;
  // The target has been said and nothing else goes on: the game waits for the child's tap.
  bool waitingForTap() const { return awaitingAnswer() && !audioPlaying(); }

 private:
  bool moveOnPending_ = false;  // a feedback is running; the move-on has not raised playTime yet
  float idle_ = 0;              // seconds the current target has waited for a tap
  int reprompts_ = 0;           // times the current target was said again
  float pulse_ = 0;             // seconds left of the birds' pulse
  void sayTargetAgain();
  void pulseBirds(float scale);
  engine::Routine playClips(std::vector<std::shared_ptr<engine::AudioClip>> clips, bool waitAgain);
  engine::Routine introduction();
};

}  // namespace pinyin::pingyin
