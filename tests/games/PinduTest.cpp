// The tone game through the real "pindu" package: tone buttons on stored letters, tiles dragged
// into the answer box, confirm judging with its delayed steps, clear, and the end of the game.
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frame/loadingMain.h"
#include "games/pindu/ToneMark.h"
#include "games/pindu/pindu_ShengDiao.h"
#include "games/pindu/pindu_text.h"
#include "games/pindu/pindu_yes.h"
#include "lesson/GoodGame.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Plays the tone game from its real package, copied from the build directory and opened through
// the loading screen. Helpers find a round's objects by path and work them by mouse-down calls or
// by a dragged pointer. The label shows the marked syllable, while pindu_text::_text keeps the
// letters of the current round for the tone buttons. Confirm compares the label with the current
// target's name and then shows its feedback for about three seconds, so tests must first wait for
// the spoken instruction and afterwards advance past the feedback.
class PinduTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // Both files must have been built beforehand; a missing one makes the copy throw.
    for (const char* f : {"pindu.tesmo", "pinduVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("pindu", "", true, "pindu");
    // Waits at most 600 frames, so a load that fails ends in the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 600 && scene() != "pindu"; ++i) step(1);
    ASSERT_EQ(scene(), "pindu");
    step(2);
  }
  std::string round(int i) { return "rounds/round" + std::to_string(i); }
  engine::Text* label(int r) { return find(round(r) + "/Canvas/label")->getComponent<engine::Text>(); }
  pindu::pindu_yes* confirm(int r) { return find(round(r) + "/controls/yes")->getComponent<pindu::pindu_yes>(); }
  // Calls the button's handler directly, without pointer or camera.
  void tone(int r, int t) {
    find(round(r) + "/shengdiao" + std::to_string(t))->getComponent<pindu::pindu_ShengDiao>()->onMouseDown();
  }
  // The pointer at a world point, held or not, for one frame.
  void pointer(engine::Vec3 world, bool held) {
    // The parameter hides the fixture's world(), hence this->world().
    engine::Vec3 s = engine::Camera::main(this->world())->worldToScreenPoint(world);
    this->world().input().setPointer({s.x, s.y}, held);
    step(1);
  }
  void dragTile(engine::SceneObject* tile, engine::SceneObject* to) {
    // Both positions are read before the press, because the tile moves along with the pointer.
    engine::Vec3 from = tile->transform().position(), at = to->transform().position();
    pointer(from, true);
    // Ten equal parts of the way, one frame each, the last exactly on the target. The release
    // follows at the same point, and two more frames let the drop take effect.
    for (int i = 1; i <= 10; ++i) pointer(from + (at - from) * (i / 10.0f), true);
    pointer(at, false);
    step(2);
  }
  void waitInstruction(int r) {
    auto* a = find(round(r) + "/controls")->getComponent<engine::AudioSource>();
    // Bounded like the wait in SetUp: a sound that never ends fails the assertion.
    for (int i = 0; i < 2000 && a->isPlaying(); ++i) step(1);
    ASSERT_FALSE(a->isPlaying());
  }
};

TEST_F(PinduTest, ToneButtonsMarkTheStoredLetters) {
  // The tones are tapped in order, label is the text shown and stored is what the box keeps. The
  // stored letters stay unmarked, so each tap replaces the mark: ma with 3 and then 1 gives mā.
  // They can still change: jüan is stored as juan, whereas jü stays jü although its label reads
  // jū.
  struct Case {
    const char* letters;
    std::vector<int> tones;
    const char* label;
    const char* stored;
  } cases[] = {
      {"ma", {3}, "mǎ", "ma"},       {"ma", {3, 1}, "mā", "ma"},    {"ma", {3, 1, 1}, "mā", "ma"},
      {"bai", {4}, "bài", "bai"},    {"kuai", {4}, "kuài", "kuai"}, {"gui", {2}, "guí", "gui"},
      {"liu", {2}, "liú", "liu"},    {"xie", {4}, "xiè", "xie"},    {"zhong", {1}, "zhōng", "zhong"},
      {"guo", {3}, "guǒ", "guo"},    {"er", {2}, "ér", "er"},       {"lü", {3}, "lǚ", "lü"},
      {"jü", {1}, "jū", "jü"},       {"lüe", {4}, "lüè", "lüe"},    {"jüan", {1}, "juān", "juan"},
      {"jün", {4}, "jùn", "jun"},    {"xüe", {2}, "xué", "xue"},    {"xue", {1}, "xuē", "xue"},
      {"baba", {1}, "bābā", "baba"}, {"bbb", {2}, "bbb", "bbb"},
  };
  auto* box = pindu_text::_text.get();
  ASSERT_TRUE(box);
  for (auto& c : cases) {
    SCOPED_TRACE(c.letters);
    // The cases share one box and one label, so letters, remembered tone and label are all reset
    // before the taps.
    box->text = c.letters;
    box->shengdiao.clear();
    label(0)->text = c.letters;
    // In bai the a takes the mark; in gui and liu it is the last vowel. In baba both syllables are
    // marked, and bbb has no vowel and stays as it is.
    for (int t : c.tones) tone(0, t);
    EXPECT_EQ(label(0)->text, c.label);
    EXPECT_EQ(box->text, c.stored);
    // The tone buttons and the command agree.
    EXPECT_EQ(pindu::toneMarkLabel(c.letters, c.tones.back()), c.label);
  }
  // An empty label takes no tone, and nothing is remembered.
  box->text = "ma";
  // The box still holds letters while the label is empty, so this shows that the label decides
  // whether a tone is taken.
  box->shengdiao.clear();
  label(0)->text.clear();
  tone(0, 2);
  EXPECT_EQ(label(0)->text, "");
  EXPECT_EQ(box->shengdiao, "");
}

TEST_F(PinduTest, TargetsAreNamedByTheRuleAndCarryTheirSounds) {
  // Goes on until a number is missing, so rounds must be numbered from 0 without gaps.
  for (int r = 0; find(round(r)); ++r) {
    auto* zi = find(round(r) + "/Zi");
    ASSERT_GE(zi->childCount(), 4u);
    ASSERT_LE(zi->childCount(), 6u);
    for (auto& target : zi->children()) {
      auto* a = target->getComponent<engine::AudioSource>();
      ASSERT_TRUE(a && a->clip) << target->name();
      EXPECT_GT(a->clip->length, 0) << target->name();
    }
    EXPECT_GT(find(round(r) + "/ZiMu")->childCount(), 5u);
  }
}

TEST_F(PinduTest, ARoundPlayedWithTilesAndTones) {
  auto* yes = confirm(0);
  auto* counters = GoodGame::instance.get();
  ASSERT_TRUE(counters && scoreMain::instance);
  // The instruction is playing: confirm is ignored and not counted.
  label(0)->text = "ā";
  yes->onMouseDown();
  EXPECT_EQ(counters->hudong, 0);
  EXPECT_FALSE(find(round(0) + "/right")->activeSelf());
  waitInstruction(0);
  label(0)->text.clear();

  // Confirm on an empty label is judged wrong; the wrong answer keeps the syllable.
  auto* box = find(round(0) + "/Text");
  auto* a = find(round(0) + "/ZiMu/zimu0/a");
  // The drop adds the tile's letter to both the label and the stored text, and hides the tile.
  dragTile(a, box);
  EXPECT_EQ(label(0)->text, "a");
  EXPECT_EQ(pindu_text::_text->text, "a");
  EXPECT_FALSE(a->activeSelf());
  tone(0, 2);
  EXPECT_EQ(label(0)->text, "á");
  // The label now reads á, which is not the current target's name, so it is judged wrong and
  // counted as one try.
  yes->onMouseDown();
  EXPECT_EQ(counters->hudong, 1);
  EXPECT_TRUE(find(round(0) + "/wrong")->activeSelf());
  yes->onMouseDown();  // during the feedback: ignored
  EXPECT_EQ(counters->hudong, 1);
  // Just past the feedback. The label is emptied and the tile comes back, while zi_Number stays 0,
  // so the same target is asked again.
  advance(3.1);
  EXPECT_FALSE(find(round(0) + "/wrong")->activeSelf());
  EXPECT_EQ(label(0)->text, "");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(yes->zi_Number, 0);

  // Clear empties the answer and gives the tiles back.
  dragTile(a, box);
  find(round(0) + "/clear")->getComponent<pindu::pindu_no>()->onMouseDown();
  EXPECT_EQ(label(0)->text, "");
  EXPECT_TRUE(a->activeSelf());

  // Right answers move through the targets, a star each.
  int stars = scoreMain::instance->scoreNum;
  // The answer is written straight into the label, because a target's name is the text confirm
  // expects.
  for (size_t i = 0; i < yes->zi.size(); ++i) {
    SCOPED_TRACE(yes->zi[i]->name());
    EXPECT_TRUE(yes->zi[i]->activeSelf());
    label(0)->text = yes->zi[i]->name();
    yes->onMouseDown();
    EXPECT_TRUE(find(round(0) + "/right")->activeSelf());
    advance(3.1);
    // After target 0 the number is 1 and that target is hidden. The last target is left out here,
    // since it ends the round instead.
    if (i + 1 < yes->zi.size()) {
      EXPECT_EQ(yes->zi_Number, static_cast<int>(i + 1));
      EXPECT_FALSE(yes->zi[i]->activeSelf());
    }
  }
  // Extra time for the change to the next round, which follows the last feedback.
  advance(1);
  EXPECT_EQ(scoreMain::instance->scoreNum, stars + static_cast<int>(yes->zi.size()));
  EXPECT_FALSE(find(round(0))->activeSelf());
  EXPECT_TRUE(find(round(1))->activeSelf());
  // The shared pointer has moved on to the new round's box, so a box taken from it earlier would
  // belong to the old round.
  EXPECT_EQ(pindu_text::_text.get(), find(round(1) + "/Text")->getComponent<pindu_text>());
}

TEST_F(PinduTest, TheLastSyllableOpensTheStarScreenOnlyForGoodgame) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named);
    // Finds the highest round number, so the test doesn't depend on how many rounds the package
    // has.
    int last = 0;
    while (find(round(last + 1))) ++last;
    for (int r = 0; r <= last; ++r) find(round(r))->setActive(r == last);
    step(1);
    auto* end = find("rounds/goodgame");
    // Renamed after it was found: the path no longer leads to it, so the pointer is used from here
    // on.
    if (!named) end->setName("finish");
    auto* yes = confirm(last);
    waitInstruction(last);
    // Jumps to the last target: with five targets the number becomes 4, and one right answer ends
    // the game.
    yes->zi_Number = static_cast<int>(yes->zi.size()) - 1;
    label(last)->text = yes->zi.back()->name();
    ASSERT_TRUE(goodGameMain::instance);
    auto* panel = goodGameMain::instance->goodGamePanel.get();
    ASSERT_TRUE(panel);
    // The first pass leaves the panel open, which would spoil the check of the second.
    panel->setActive(false);
    yes->onMouseDown();
    advance(3.1);
    // Under either name the end object opens and the round closes; only the star panel depends on
    // the name.
    EXPECT_TRUE(end->activeSelf());
    EXPECT_FALSE(find(round(last))->activeSelf());
    EXPECT_EQ(panel->activeSelf(), named);
    if (named) {
      EXPECT_EQ(goodGameMain::instance->Text_hudong->getComponent<engine::Text>()->text,
                std::to_string(GoodGame::instance->hudong));
    }
    end->setName("goodgame");
    // Closed again so that the next pass sees it opened by its own answer.
    end->setActive(false);
  }
}

}  // namespace pinyin::test
