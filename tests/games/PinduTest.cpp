// The tone game through the real "pindu" package: tone buttons on stored letters, tiles dragged
// into the answer box, confirm judging with its delayed steps, clear, and the end of the game.
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "frame/loadingMain.h"
#include "games/pindu/ToneMark.h"
#include "games/pindu/pindu_ShengDiao.h"
#include "games/pindu/pindu_text.h"
#include "games/pindu/pindu_yes.h"
#include "lessonkit/GoodGame.h"
#include "progress/goodGameMain.h"
#include "progress/scoreMain.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class PinduTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* f : {"pindu.tesmo", "pinduVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("pindu", "", true, "pindu");
    for (int i = 0; i < 600 && scene() != "pindu"; ++i) step(1);
    ASSERT_EQ(scene(), "pindu");
    step(2);
  }
  std::string round(int i) { return "rounds/round" + std::to_string(i); }
  engine::Text* label(int r) { return find(round(r) + "/Canvas/label")->getComponent<engine::Text>(); }
  pindu::pindu_yes* confirm(int r) { return find(round(r) + "/controls/yes")->getComponent<pindu::pindu_yes>(); }
  void tone(int r, int t) {
    find(round(r) + "/shengdiao" + std::to_string(t))->getComponent<pindu::pindu_ShengDiao>()->onMouseDown();
  }
  // The pointer at a world point, held or not, for one frame.
  void pointer(engine::Vec3 world, bool held) {
    engine::Vec3 s = engine::Camera::main(this->world())->worldToScreenPoint(world);
    this->world().input().setPointer({s.x, s.y}, held);
    step(1);
  }
  void dragTile(engine::SceneObject* tile, engine::SceneObject* to) {
    engine::Vec3 from = tile->transform().position(), at = to->transform().position();
    pointer(from, true);
    for (int i = 1; i <= 10; ++i) pointer(from + (at - from) * (i / 10.0f), true);
    pointer(at, false);
    step(2);
  }
  // Until no voice of the round sounds (the instruction, the current target, the feedback).
  void waitVoices(int r) {
    auto* yes = confirm(r);
    for (int i = 0; i < 2000 && yes->voicePlaying(); ++i) step(1);
    ASSERT_FALSE(yes->voicePlaying());
  }
  void waitInstruction(int r) { waitVoices(r); }
  bool playing(const std::string& path) {
    auto* a = find(path)->getComponent<engine::AudioSource>();
    return a && a->isPlaying();
  }
  // Shows round r alone, as when the rounds before it are done.
  void showOnly(int r) {
    for (int i = 0; find(round(i)); ++i) find(round(i))->setActive(i == r);
    step(1);
  }
  // "" when the object is wholly on the 1920 x 1080 screen as drawn, and what is drawn on top at
  // its centre is the object or one of its children; else what is wrong.
  std::string seen(const std::string& path) {
    engine::SceneObject* o = find(path);
    if (!o || !o->activeInHierarchy()) return path + " is not shown";
    std::vector<engine::UiDrawItem> items = engine::collectUiDrawList(world());
    const engine::UiDrawItem* own = nullptr;
    for (auto& item : items)
      if (&item.graphic->object() == o) own = &item;
    if (!own) return path + " draws nothing";
    for (const engine::Vec2& c : own->corners)
      if (c.x < -0.5f || c.y < -0.5f || c.x > 1920.5f || c.y > 1080.5f)
        return path + " has a corner off the screen at " + std::to_string(c.x) + ", " + std::to_string(c.y);
    engine::Vec2 mid = (own->corners[0] + own->corners[2]) * 0.5f;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      auto* text = dynamic_cast<engine::Text*>(it->graphic);
      if (it->graphic->color.a <= 0 || (text && text->text.empty()) || !engine::uiItemContains(*it, mid)) continue;
      for (engine::SceneObject* p = &it->graphic->object(); p; p = p->parent())
        if (p == o) return "";
      return path + " is drawn under " + it->graphic->object().name();
    }
    return path + ": nothing drawn at its centre";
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

TEST_F(PinduTest, TheToneTablesAreTheButtonsOwnFields) {
  const engine::TypeInfo* info = world().registry().find("pindu.pindu_ShengDiao");
  ASSERT_TRUE(info);
  std::set<std::string> fields;
  for (auto& f : info->fields) fields.insert(f.name);
  for (const char* base : {"DanYunMu", "ShuangYunMu"}) {
    EXPECT_TRUE(fields.count(base)) << base;
    for (int t = 1; t <= 4; ++t) EXPECT_TRUE(fields.count(std::string(base) + "_ShengDiao" + std::to_string(t)));
  }
  auto* button = find(round(0) + "/shengdiao1")->getComponent<pindu::pindu_ShengDiao>();
  EXPECT_EQ(button->DanYunMu, (std::vector<std::string>{"a", "e", "i", "u", "o", "ü"}));
  EXPECT_EQ(button->ShuangYunMu.size(), 17u);
  EXPECT_EQ(button->ShuangYunMu_ShengDiao1.at(13), "ǖn");

  // The button marks by its own tables; one too short for an entry passes that entry over.
  auto* box = pindu_text::_text.get();
  ASSERT_TRUE(box);
  auto mark = [&](const char* letters) {
    box->text = letters;
    box->shengdiao.clear();
    label(0)->text = letters;
    tone(0, 1);
    return label(0)->text;
  };
  button->ShuangYunMu_ShengDiao1[0] = "aī";
  EXPECT_EQ(mark("bai"), "baī");
  button->ShuangYunMu_ShengDiao1.resize(3);
  EXPECT_EQ(mark("bao"), "bāo");  // "ao" has no toned form here: the single-final pass marks the a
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
  dragTile(a, box);
  EXPECT_EQ(label(0)->text, "a");
  EXPECT_EQ(pindu_text::_text->text, "a");
  EXPECT_FALSE(a->activeSelf());
  tone(0, 2);
  EXPECT_EQ(label(0)->text, "á");
  yes->onMouseDown();
  EXPECT_EQ(counters->hudong, 1);
  EXPECT_TRUE(find(round(0) + "/wrong")->activeSelf());
  yes->onMouseDown();  // during the feedback: ignored
  EXPECT_EQ(counters->hudong, 1);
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
  for (size_t i = 0; i < yes->zi.size(); ++i) {
    SCOPED_TRACE(yes->zi[i]->name());
    waitVoices(0);  // the new target plays first
    EXPECT_TRUE(yes->zi[i]->activeSelf());
    label(0)->text = yes->zi[i]->name();
    yes->onMouseDown();
    EXPECT_TRUE(find(round(0) + "/right")->activeSelf());
    advance(3.1);
    if (i + 1 < yes->zi.size()) {
      EXPECT_EQ(yes->zi_Number, static_cast<int>(i + 1));
      EXPECT_FALSE(yes->zi[i]->activeSelf());
    }
  }
  advance(1);
  EXPECT_EQ(scoreMain::instance->scoreNum, stars + static_cast<int>(yes->zi.size()));
  EXPECT_FALSE(find(round(0))->activeSelf());
  EXPECT_TRUE(find(round(1))->activeSelf());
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

// At rest, in every round, each control a child must reach (the tiles, the target's listen button,
// the tone buttons, confirm, clear, back) and the round's title lie wholly on the screen, drawn
// above everything they overlap; so does a built answer over the white box.
TEST_F(PinduTest, EveryControlIsOnScreenAndOnTop) {
  for (int r = 0; find(round(r)); ++r) {
    SCOPED_TRACE(r);
    showOnly(r);
    advance(0.2);  // the tiles have taken their homes
    std::vector<std::string> paths = {round(r) + "/title", round(r) + "/controls/yes", round(r) + "/clear",
                                      "Canvas/backBtn", confirm(r)->zi[0]->name()};
    paths.back() = round(r) + "/Zi/" + paths.back();
    for (int t = 1; t <= 4; ++t) paths.push_back(round(r) + "/shengdiao" + std::to_string(t));
    for (auto& holder : find(round(r) + "/ZiMu")->children())
      paths.push_back(round(r) + "/ZiMu/" + holder->name() + "/" + holder->child(0)->name());
    for (auto& path : paths) {
      EXPECT_EQ(seen(path), "") << path;
    }
    label(r)->text = confirm(r)->zi[0]->name();
    EXPECT_EQ(seen(round(r) + "/Canvas/label"), "");
    label(r)->text.clear();
  }
}

// A tile dragged to the answer box is drawn above the buttons it passes on the way.
TEST_F(PinduTest, ADraggedTileStaysInSight) {
  auto* tile = find(round(0) + "/ZiMu/zimu5/ü");
  advance(0.2);
  engine::Vec3 home = tile->transform().position();
  for (const char* over : {"/controls/yes", "/clear", "/shengdiao4"}) {
    tile->transform().setPosition(find(round(0) + over)->transform().position());
    EXPECT_EQ(seen(round(0) + "/ZiMu/zimu5/ü"), "") << over;
  }
  tile->transform().setPosition(home);
}

// The instruction plays once, in the first round, before its first target; every later target
// plays by itself when it is shown, a new round's first one too.
TEST_F(PinduTest, TheInstructionOnceAndEachNewTargetByItself) {
  EXPECT_TRUE(playing(round(0) + "/controls"));
  EXPECT_FALSE(playing(round(0) + "/Zi/" + confirm(0)->zi[0]->name()));
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    auto* yes = confirm(r);
    if (r > 0) {
      EXPECT_FALSE(playing(round(r) + "/controls")) << "the instruction again";
      EXPECT_TRUE(playing(round(r) + "/Zi/" + yes->zi[0]->name())) << "a new round's first target plays by itself";
    } else {
      auto* instruction = find(round(0) + "/controls")->getComponent<engine::AudioSource>();
      for (int i = 0; i < 2000 && instruction->isPlaying(); ++i) step(1);
      step(2);
      EXPECT_TRUE(yes->zi[0]->getComponent<engine::AudioSource>()->isPlaying()) << "after the instruction";
    }
    for (size_t i = 0; i < yes->zi.size(); ++i) {
      waitVoices(r);
      label(r)->text = yes->zi[i]->name();
      yes->onMouseDown();
      ASSERT_TRUE(find(round(r) + "/right")->activeSelf()) << yes->zi[i]->name();
      advance(3.05);
      if (i + 1 < yes->zi.size()) {
        EXPECT_TRUE(yes->zi[i + 1]->getComponent<engine::AudioSource>()->isPlaying());
      }
    }
  }
  // No round after the first carries the instruction.
  for (int r = 1; find(round(r)); ++r) {
    EXPECT_FALSE(find(round(r) + "/controls")->getComponent<engine::AudioSource>());
  }
}

// Confirm is held while any voice plays: the instruction, a target's sound (after the
// instruction, and a new round's first), the feedback. A held press is not counted.
TEST_F(PinduTest, ConfirmIsHeldWhileAVoicePlays) {
  auto* yes = confirm(0);
  auto* counters = GoodGame::instance.get();
  auto* instruction = find(round(0) + "/controls")->getComponent<engine::AudioSource>();
  auto* first = yes->zi[0]->getComponent<engine::AudioSource>();
  label(0)->text = yes->zi[0]->name();
  int presses = 0;
  for (int i = 0; i < 2000 && !first->isPlaying(); ++i) {
    step(1);
    yes->onMouseDown();
    ++presses;
  }
  ASSERT_TRUE(first->isPlaying());
  EXPECT_FALSE(instruction->isPlaying());
  EXPECT_GT(presses, 100);
  yes->onMouseDown();
  EXPECT_EQ(counters->hudong, 0) << "held through the instruction and the first target";
  EXPECT_FALSE(find(round(0) + "/right")->activeSelf());
  waitVoices(0);
  yes->onMouseDown();
  EXPECT_EQ(counters->hudong, 1);
  EXPECT_TRUE(find(round(0) + "/right")->activeSelf());

  // A new round: its first target plays, confirm waits for it.
  for (size_t i = 1; i < yes->zi.size(); ++i) {
    advance(3.05);
    waitVoices(0);
    label(0)->text = yes->zi[i]->name();
    yes->onMouseDown();
  }
  advance(3.05);
  ASSERT_TRUE(find(round(1))->activeSelf());
  auto* next = confirm(1);
  int before = counters->hudong;
  label(1)->text = next->zi[0]->name();
  ASSERT_TRUE(next->voicePlaying());
  next->onMouseDown();
  EXPECT_EQ(counters->hudong, before);
  EXPECT_FALSE(find(round(1) + "/right")->activeSelf());
  waitVoices(1);
  next->onMouseDown();
  EXPECT_EQ(counters->hudong, before + 1);
}

// Nothing in the game is spoken by the child, so the star screen leaves out its 开口 column.
TEST_F(PinduTest, TheStarScreenLeavesOutSpokenAnswers) {
  int last = 0;
  while (find(round(last + 1))) ++last;
  showOnly(last);
  auto* yes = confirm(last);
  waitVoices(last);
  yes->zi_Number = static_cast<int>(yes->zi.size()) - 1;
  label(last)->text = yes->zi.back()->name();
  yes->onMouseDown();
  advance(3.1);
  ASSERT_TRUE(goodGameMain::instance && goodGameMain::instance->goodGamePanel->activeSelf());
  auto* screen = goodGameMain::instance.get();
  EXPECT_FALSE(screen->Text_kaikou->activeInHierarchy());
  EXPECT_TRUE(screen->Text_xingxing->activeInHierarchy());
  EXPECT_TRUE(screen->Text_hudong->activeInHierarchy());
}

// Whole syllables are read as a whole, never spelled from tiles: no round asks for one.
TEST_F(PinduTest, NoTargetIsAWholeSyllable) {
  const std::set<std::string> whole = {"zhi", "chi", "shi", "ri",  "zi",   "ci",   "si",  "yi",  "wu",  "yu",
                                       "yv",  "ye",  "yue", "yve", "yuan", "yvan", "yin", "yun", "yvn", "ying"};
  int targets = 0;
  for (int r = 0; find(round(r)); ++r)
    for (auto& target : find(round(r) + "/Zi")->children()) {
      auto* a = target->getComponent<engine::AudioSource>();
      ASSERT_TRUE(a && a->clip);
      std::string key = a->clip->path;  // letters/ba1
      ASSERT_EQ(key.rfind("letters/", 0), 0u) << key;
      key = key.substr(8);
      while (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
      EXPECT_EQ(whole.count(key), 0u) << target->name() << " (" << key << ") is a whole syllable";
      ++targets;
    }
  EXPECT_EQ(targets, 40);
}

}  // namespace pinyin::test
