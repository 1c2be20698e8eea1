// The literacy game through the real "shizipindu" package: the content agrees with the tone
// rule and the lessons, every label fits its place, picks build games, a right answer closes
// them and a wrong one shows the right answer for another try, and the wrong-character list
// changes by whole entries with its panel paged, clipped and reflowed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/EventSystem.h"
#include "frame/globalData.h"
#include "frame/loadingMain.h"
#include "games/pindu/ToneMark.h"
#include "games/pindu/pindu_text.h"
#include "games/shizipindu/Top.h"
#include "games/shizipindu/WrongList.h"
#include "games/shizipindu/game.h"
#include "games/shizipindu/uiEvent.h"
#include "progress/MyRoad.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"

namespace pinyin::test {

using namespace pinyin::shizipindu;

// Both helpers must treat the list as "|name" entries and compare whole names. A plain text search
// would find "b-a1" inside "|b-a11", or "u2" inside "|y-u2", and the cases rule out both. Removal
// takes the "|" along with the name, leaves the other entries in their order and drops duplicates
// too: "|m-a3|b-a1|b-a1" without "b-a1" is "|m-a3".
TEST(ShiziWrongList, MatchesWholeEntries) {
  struct Case {
    const char* list;
    const char* name;
    bool listed;
    const char* without;
  } cases[] = {
      {"", "b-a1", false, ""},
      {"|b-a1", "b-a1", true, ""},
      {"|b-a11", "b-a1", false, "|b-a11"},
      {"|b-a1|b-a11", "b-a1", true, "|b-a11"},
      {"|b-a11|b-a1|m-a3", "b-a1", true, "|b-a11|m-a3"},
      {"|m-a3|b-a1|b-a1", "b-a1", true, "|m-a3"},
      {"|y-u2", "u2", false, "|y-u2"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.name);
    EXPECT_EQ(wrongListed(c.list, c.name), c.listed);
    EXPECT_EQ(wrongWithout(c.list, c.name), c.without);
  }
}

// The first characters of the pictures panel, in order.
const char* const FirstNames[] = {"m-a3",   "j-i1",  "m-ao1", "n-iu2", "y-ang2", "g-ou3", "t-u4",
                                  "l-ong2", "y-a1",  "e2",    "w-a1",  "h-ou2",  "l-u4",  "h-u3",
                                  "zh-u1",  "sh-e2", "sh-u3", "g-ui1", "yu2",    "ying1"};

class ShiziTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* f : {"shizipindu.tesmo", "shizipinduVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  // Opens the scene with this stored list.
  void open(const std::string& list, int count) {
    ASSERT_TRUE(PlayNum::instance && loadingMain::instance);
    PlayNum::instance->CuowuZi = list;
    PlayNum::instance->CuowuNum = count;
    loadingMain::instance->loadScenseSyncByName("shizipindu", "", true, "shizipindu");
    for (int i = 0; i < 600 && scene() != "shizipindu"; ++i) step(1);
    ASSERT_EQ(scene(), "shizipindu");
    step(3);
    for (int i = 0; i < 600 && list.size() && ui()->cuowuButtonAll.size() < wrongEntries(list).size(); ++i) step(1);
  }
  uiEvent* ui() { return uiEvent::instance.get(); }
  game* g() { return game::instance.get(); }
  std::string centre(const std::string& rest) { return "Top/UI/UiWindow/CenTer/" + rest; }
  engine::SceneObject* gamePart(const std::string& name) { return find("Top/game/gameWindow/" + name); }
  engine::SceneObject* button(const std::string& panel, int page, const std::string& name) {
    return find(centre(panel + "/Panel/row/page" + std::to_string(page) + "/" + name));
  }
  // Picks a button and waits until its game is built and the character has been heard.
  void pick(engine::SceneObject* b) {
    ASSERT_TRUE(b);
    world().events().setSelected(world(), b);
    ui()->gameButtonClick();
    auto* zi = gamePart("zi");
    for (int i = 0; i < 600 && zi->childCount() == 0; ++i) step(1);
    ASSERT_EQ(zi->childCount(), 1u);
    auto* sound = zi->child(0)->getComponent<engine::AudioSource>();
    for (int i = 0; i < 2000 && sound->isPlaying(); ++i) step(1);
  }
  // Answers; a right answer waits until the game has closed, a wrong one until the right answer
  // is shown for another try, and then gives up on this character.
  void answer(const std::string& label) {
    bool right = label == g()->correct;
    g()->text->text = label;
    g()->Go();
    if (right) {
      for (int i = 0; i < 4000 && Top::instance->gameWindow->activeSelf(); ++i) step(1);
    } else {
      ASSERT_TRUE(g()->error->activeSelf());
      for (int i = 0; i < 4000 && g()->error->activeSelf(); ++i) step(1);
      ASSERT_TRUE(gamePart("hint")->activeSelf());
      ASSERT_TRUE(Top::instance->gameWindow->activeSelf());
      g()->closeGame();
    }
    ASSERT_FALSE(Top::instance->gameWindow->activeSelf());
    ASSERT_TRUE(Top::instance->UiWindow->activeSelf());
    step(3);
  }
  void expectList(const std::string& list, int count) {
    EXPECT_EQ(ui()->CuowuZi, list);
    EXPECT_EQ(ui()->CuowuNum, count);
    EXPECT_EQ(PlayNum::instance->CuowuZi, list);
    EXPECT_EQ(PlayNum::instance->CuowuNum, count);
  }
  std::vector<size_t> cuowuPages() {
    std::vector<size_t> out;
    for (auto& p : ui()->row("cuowu")->children()) out.push_back(p->childCount());
    return out;
  }
};

TEST_F(ShiziTest, CharactersAreNamedByTheToneRuleAndCarryTheirSounds) {
  open("", 0);
  auto& tu = ui()->tuButtonAll;
  ASSERT_GE(tu.size(), 60u);
  // gameZi and tuButtonAll run in parallel: entry i of one belongs to entry i of the other, and
  // the loop below relies on that.
  ASSERT_EQ(g()->gameZi.size(), tu.size());
  EXPECT_EQ(ui()->pageSize(), 18);
  EXPECT_EQ(ui()->ziButtonAll.size(), tu.size());
  for (size_t i = 0; i < tu.size(); ++i) {
    const std::string& name = tu[i]->name();
    SCOPED_TRACE(name);
    EXPECT_TRUE(ui()->ziButtonAll.count(name));
    std::string letters;
    int tone = 0;
    // Splits a button name into letters and tone: "b-a1" gives "ba" and 1, so the character object
    // must be named "bā". The loop goes byte by byte, and both bytes of "ü" fall through to the
    // letters unchanged.
    for (char c : name)
      if (c >= '1' && c <= '4')
        tone = c - '0';
      else if (c != '-')
        letters += c;
    EXPECT_EQ(g()->gameZi[i]->name(), pindu::toneMarkLabel(letters, tone));
    auto* a = g()->gameZi[i]->getComponent<engine::AudioSource>();
    ASSERT_TRUE(a && a->clip);
    EXPECT_GT(a->clip->length, 0);
  }
}

// Readings of the Unihan database (Debian's unicode-data) by character, empty without it.
std::map<std::string, std::string> unihanReadings() {
  std::map<std::string, std::string> out;
  const char* file = "/usr/share/unicode/Unihan_Readings.txt.bz2";
  // Without the database, or if the command can't be started, the map stays empty and the caller
  // skips its test instead of failing.
  if (!std::filesystem::exists(file)) return out;
  FILE* p = popen((std::string("bzcat ") + file).c_str(), "r");
  if (!p) return out;
  std::string data;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) data.append(buf, n);
  pclose(p);
  std::istringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    // A wanted line is "U+", hex digits, a tab, "kMandarin", a tab, then the readings. The digits
    // run from position 2 up to the first tab, and the readings start 11 characters after it, the
    // length of "\tkMandarin\t".
    size_t tab = line.find("\tkMandarin\t");
    if (line.rfind("U+", 0) != 0 || tab == std::string::npos) continue;
    unsigned cp = static_cast<unsigned>(std::stoul(line.substr(2, tab - 2), nullptr, 16));
    std::string utf8;
    if (cp < 0x10000) {
      // Three-byte UTF-8, the form for U+0800 to U+FFFF. U+4E00 becomes E4 B8 80.
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // The spaces at both ends let a search for " bà " match a whole reading wherever it stands,
    // and keep it from matching the start of " bàn ".
    out[utf8] = " " + line.substr(tab + 11) + " ";
  }
  return out;
}

TEST_F(ShiziTest, ReadingsAgreeWithUnihan) {
  auto readings = unihanReadings();
  if (readings.empty()) GTEST_SKIP() << "no Unihan database";
  open("", 0);
  auto& tu = ui()->tuButtonAll;
  for (size_t i = 0; i < tu.size(); ++i) {
    auto* zi = ui()->ziButtonAll[tu[i]->name()].get();
    // Indexing the map with an unknown name would add an empty entry, so this check must come
    // before the pointer is used.
    ASSERT_TRUE(zi);
    std::string character = zi->find("Text")->getComponent<engine::Text>()->text;
    SCOPED_TRACE(character);
    ASSERT_TRUE(readings.count(character));
    // A character may have several readings. The game's label only has to be one of them.
    EXPECT_NE(readings[character].find(" " + g()->gameZi[i]->name() + " "), std::string::npos) << readings[character];
  }
}

TEST_F(ShiziTest, AnswersChangeTheListByWholeEntries) {
  open("|m-a3|b-a11", 2);
  // A stored name that is no button is kept in the list but gets no button.
  ASSERT_EQ(ui()->cuowuButtonAll.size(), 1u);
  // Wrong for a character already on it: unchanged.
  pick(button("zi", 0, "m-a3"));
  // "mā" is wrong for "m-a3", whose label is "mǎ". A wrong answer adds an entry only if the
  // character isn't listed yet, so neither text nor count moves.
  answer("mā");
  expectList("|m-a3|b-a11", 2);
  // Right from the pictures or the characters: unchanged.
  pick(button("tu", 0, "m-a3"));
  // Only a right answer given from the wrong-character panel removes an entry. This one starts
  // from the pictures panel, so "m-a3" stays.
  answer("mǎ");
  expectList("|m-a3|b-a11", 2);
  // "b-a1" is not on the list though "b-a11" starts with it.
  pick(button("zi", 3, "b-a1"));
  answer("bà");
  // A new entry goes to the end of the list, and the panel gains its button without a reload of
  // the scene.
  expectList("|m-a3|b-a11|b-a1", 3);
  ASSERT_EQ(ui()->cuowuButtonAll.size(), 2u);
  // Right from the wrong-character panel takes exactly that entry off.
  ui()->ButtonOpenGameobject(2);
  // Index 1 is "b-a1": "m-a3" holds index 0, and "b-a11" has no button to take up a place.
  pick(ui()->cuowuButtonAll[1].get());
  // The flag remembers that the game was started from the wrong-character panel. It has to be
  // cleared once the game closes, or a later right answer from another panel would remove an entry
  // too.
  EXPECT_TRUE(ui()->cuowu);
  answer("bā");
  expectList("|m-a3|b-a11", 2);
  EXPECT_FALSE(ui()->cuowu);
  ASSERT_EQ(ui()->cuowuButtonAll.size(), 1u);
  // These buttons carry a "(Clone)" suffix that the stored entries lack, so a button's name can't
  // be compared with the list as it stands.
  EXPECT_EQ(ui()->cuowuButtonAll[0]->name(), "m-a3(Clone)");
}

// A page holds 18 buttons. Removing one from the first page pulls the later ones forward: {18, 2}
// becomes {18, 1}, and {18, 1} becomes {18}, where the emptied page goes away together with its
// dot.
TEST_F(ShiziTest, WrongPanelPagesFillAndReflow) {
  struct Case {
    size_t names;
    std::vector<size_t> pages, afterRemoval;
  } cases[] = {
      {18, {18}, {17}},
      {19, {18, 1}, {18}},
      {20, {18, 2}, {18, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.names);
    // The framework sets the fixture up once per test, so each case after the first restarts the
    // application by hand. Otherwise it would begin with the scene and list of the case before.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    std::string list;
    for (size_t i = 0; i < c.names; ++i) list += std::string("|") + FirstNames[i];
    open(list, static_cast<int>(c.names));
    EXPECT_EQ(cuowuPages(), c.pages);
    EXPECT_EQ(ui()->dots("cuowu")->childCount(), c.pages.size());
    ui()->ButtonOpenGameobject(2);
    pick(ui()->cuowuButtonAll[0].get());
    // The label the running game expects is read from the game itself, so the test needn't know
    // the reading of the character.
    answer(g()->correct);
    EXPECT_EQ(cuowuPages(), c.afterRemoval);
    EXPECT_EQ(ui()->dots("cuowu")->childCount(), c.afterRemoval.size());
    EXPECT_EQ(ui()->CuowuNum, static_cast<int>(c.names) - 1);
    EXPECT_FALSE(wrongListed(ui()->CuowuZi, FirstNames[0]));
  }
}

TEST_F(ShiziTest, GoIsIgnoredWhenEmptyDuringTheSoundOrFeedback) {
  open("", 0);
  world().events().setSelected(world(), button("zi", 0, "m-a3"));
  ui()->gameButtonClick();
  auto* zi = gamePart("zi");
  for (int i = 0; i < 600 && zi->childCount() == 0; ++i) step(1);
  ASSERT_EQ(zi->childCount(), 1u);
  step(1);
  ASSERT_TRUE(zi->child(0)->getComponent<engine::AudioSource>()->isPlaying());
  g()->text->text = "ma";
  g()->Go();  // during the character's sound
  step(2);
  EXPECT_FALSE(g()->error->activeSelf());
  for (int i = 0; i < 2000 && zi->child(0)->getComponent<engine::AudioSource>()->isPlaying(); ++i) step(1);
  g()->text->text.clear();
  g()->Go();  // empty label
  step(2);
  EXPECT_FALSE(g()->error->activeSelf());
  g()->text->text = "ma";
  g()->Go();
  step(1);
  EXPECT_TRUE(g()->error->activeSelf());
  g()->text->text = "mǎ";
  g()->Go();         // during the feedback
  g()->closeGame();  // the feedback finishes first
  auto* hint = gamePart("hint");
  for (int i = 0; i < 4000 && !hint->activeSelf(); ++i) step(1);
  EXPECT_FALSE(g()->yes->activeSelf());
  EXPECT_TRUE(Top::instance->gameWindow->activeSelf());
  expectList("|m-a3", 1);
}

TEST_F(ShiziTest, AWrongAnswerShowsTheRightOneForAnotherTry) {
  open("", 0);
  auto* note = find(centre("cuowu/empty"));
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_FALSE(find(centre("cuowu/right"))->activeSelf());
  pick(button("tu", 1, "yu3"));
  auto* box = gamePart("Text");
  auto* hint = gamePart("hint");
  EXPECT_FALSE(hint->activeSelf());
  g()->text->text = "yú";
  for (auto& h : gamePart("zimu")->children()) h->child(0)->setActive(false);
  g()->Go();
  for (int i = 0; i < 4000 && !hint->activeSelf(); ++i) step(1);
  // Still in the game: the right answer under the character, an empty box, every tile back, the
  // character heard again, and the character on the list with the empty note gone.
  ASSERT_TRUE(Top::instance->gameWindow->activeSelf());
  EXPECT_EQ(hint->getComponent<engine::Text>()->text, "yǔ");
  EXPECT_FALSE(g()->error->activeSelf());
  EXPECT_EQ(g()->text->text, "");
  EXPECT_EQ(box->getComponent<pindu_text>()->text, "");
  for (auto& h : gamePart("zimu")->children()) EXPECT_TRUE(h->child(0)->activeSelf()) << h->name();
  EXPECT_TRUE(gamePart("zi")->child(0)->getComponent<engine::AudioSource>()->isPlaying());
  expectList("|yu3", 1);
  step(2);
  EXPECT_FALSE(note->activeSelf());
  EXPECT_TRUE(find(centre("cuowu/right"))->activeSelf());
  // Wrong again: the list keeps one entry; then right: the game closes.
  for (int i = 0; i < 2000 && gamePart("zi")->child(0)->getComponent<engine::AudioSource>()->isPlaying(); ++i) step(1);
  g()->text->text = "yù";
  g()->Go();
  step(1);
  EXPECT_TRUE(g()->error->activeSelf());
  for (int i = 0; i < 4000 && g()->error->activeSelf(); ++i) step(1);
  for (int i = 0; i < 2000 && gamePart("zi")->child(0)->getComponent<engine::AudioSource>()->isPlaying(); ++i) step(1);
  expectList("|yu3", 1);
  answer("yǔ");
  EXPECT_FALSE(hint->activeSelf());
  // Right from the wrong-character panel: the list empties and the note comes back.
  ui()->ButtonOpenGameobject(2);
  pick(ui()->cuowuButtonAll[0].get());
  answer("yǔ");
  expectList("", 0);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_FALSE(find(centre("cuowu/right"))->activeSelf());
}

// The lessons' keys by kind, from the map's catalogue (places 1-6 single vowels, 7-29 initials,
// 30-47 compound and nasal finals, 48-63 whole syllables), with ü for v.
struct Taught {
  std::set<std::string> initials, finals, whole;
  Taught() {
    auto& lessons = lessonCatalogue();
    for (size_t i = 0; i < lessons.size(); ++i) {
      std::string key = lessons[i].key;
      for (size_t at; (at = key.find('v')) != std::string::npos;) key.replace(at, 1, "ü");
      (i < 6 || (i >= 29 && i < 47) ? finals : i < 29 ? initials : whole).insert(key);
    }
  }
};

TEST_F(ShiziTest, CharactersAreSpelledFromWhatTheLessonsTeach) {
  Taught taught;
  ASSERT_EQ(taught.initials.size() + taught.finals.size() + taught.whole.size(), 63u);
  open("", 0);
  for (auto& b : ui()->tuButtonAll) {
    std::string name = b->name();
    SCOPED_TRACE(name);
    std::string letters = MyRoad::StringReplaceNumber(name, "");
    size_t dash = letters.find('-');
    if (dash == std::string::npos) {
      // a final alone, or a whole syllable as one tile
      EXPECT_TRUE(taught.finals.count(letters) || taught.whole.count(letters));
      continue;
    }
    std::string initial = letters.substr(0, dash), final = letters.substr(dash + 1);
    EXPECT_TRUE(taught.initials.count(initial));
    EXPECT_TRUE(taught.finals.count(final));
    EXPECT_FALSE(taught.whole.count(initial + final)) << "a whole syllable spelled from parts";
    EXPECT_FALSE(std::string("jqxy").find(initial) != std::string::npos && final[0] == 'u') << "u for ü";
  }
  // Every piece has its tile.
  std::set<std::string> tiles;
  for (auto& t : g()->gameZiMu) tiles.insert(t->child(0)->name());
  for (auto& b : ui()->tuButtonAll)
    for (auto& piece : wrongEntries([&] {
           std::string l = MyRoad::StringReplaceNumber(b->name(), "");
           std::replace(l.begin(), l.end(), '-', '|');
           return l;
         }()))
      EXPECT_TRUE(tiles.count(piece)) << piece;
}

// Every label of the scene and its templates, and every answer in the answer label, fits its
// rectangle as the renderer draws it (wrapped at the rectangle's width).
TEST_F(ShiziTest, EveryLabelFitsItsPlace) {
  open("", 0);
  engine::TextRasterizer raster;
  auto fits = [&](engine::SceneObject& o, const std::string& value) {
    auto* t = o.getComponent<engine::Text>();
    auto r = o.transform().rect();
    const auto* mask =
        raster.render(value, t->fontSize, r.width >= t->fontSize ? static_cast<int>(r.width) : 0, 1, t->font);
    ASSERT_TRUE(mask) << value;
    // The inked part: the line box of a font is taller than its letters.
    int x0 = mask->width, x1 = -1, y0 = mask->height, y1 = -1;
    for (int y = 0; y < mask->height; ++y)
      for (int x = 0; x < mask->width; ++x)
        if (mask->alpha[static_cast<size_t>(y * mask->width + x)] > 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    EXPECT_LE(x1 - x0 + 1, r.width) << o.name() << " " << value;
    EXPECT_LE(y1 - y0 + 1, r.height) << o.name() << " " << value;
  };
  size_t checked = 0;
  std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
    if (auto* t = o.getComponent<engine::Text>(); t && !t->text.empty()) {
      SCOPED_TRACE(o.name());
      fits(o, t->text);
      ++checked;
    }
    for (auto& c : o.children()) walk(*c);
  };
  walk(*find("Top"));
  EXPECT_GT(checked, 200u);
  for (auto& p : g()->gameZi) {
    fits(g()->text->object(), p->name());
    fits(*gamePart("hint"), p->name());
  }
}

// The answer label is drawn over the answer box, and the character's card, the box, the tone
// buttons, the feedback and the tiles do not overlap.
TEST_F(ShiziTest, TheGameWindowKeepsItsPartsApart) {
  open("", 0);
  pick(button("tu", 0, "zh-u1"));
  auto* window = find("Top/game/gameWindow");
  EXPECT_GT(window->find("Canvas")->siblingIndex(), window->find("Text")->siblingIndex());
  struct Box {
    std::string name;
    float x0, y0, x1, y1;
  };
  auto box = [](const std::string& name, engine::SceneObject* o) {
    engine::Vec3 c[4];
    o->transform().worldCorners(c);
    return Box{name, c[0].x, c[0].y, c[2].x, c[2].y};
  };
  std::vector<Box> parts{
      box("card", gamePart("zi")->child(0)), box("box", gamePart("Text")), box("hint", gamePart("hint")),
      box("error", gamePart("error")),       box("Go", gamePart("Go")),    box("clear", gamePart("clear")),
      box("close", gamePart("close"))};
  for (int k = 1; k <= 4; ++k) parts.push_back(box("tone", gamePart("shengdiao" + std::to_string(k))));
  for (auto& h : gamePart("zimu")->children()) parts.push_back(box(h->name(), h->child(0)));
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      auto& a = parts[i];
      auto& b = parts[j];
      bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
}

TEST_F(ShiziTest, TheHintStaysUntilItsNarrationEnds) {
  open("", 0);
  auto* tip = Top::instance->Tip.get();
  auto* voice = tip->getComponent<engine::AudioSource>();
  ASSERT_TRUE(voice && voice->clip);
  ASSERT_GT(voice->clip->length, 3);
  step(180);
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_TRUE(voice->isPlaying());
  for (int i = 0; i < 1200 && voice->isPlaying(); ++i) step(1);
  step(2);
  EXPECT_FALSE(tip->activeSelf());
  // A pick before the end lets the character's own sound through.
  TearDown();
  SetUp();
  open("", 0);
  pick(button("tu", 0, "m-a3"));
  EXPECT_FALSE(Top::instance->Tip->activeSelf());
}

TEST_F(ShiziTest, PagingMovesWholePagesAndStopsAtTheEnds) {
  open("", 0);
  auto* row = ui()->row("tu");
  size_t pages = row->childCount();
  ASSERT_GE(pages, 4u);
  auto x = [&] { return row->transform().localPosition().x; };
  float start = x();
  ui()->leftButton(row);  // first page: nothing, the lock is released at once
  EXPECT_TRUE(Top::instance->dianji);
  EXPECT_EQ(x(), start);
  // Only what lies inside the panel is shown, at rest and while a page slides past.
  engine::Vec3 view[4];
  row->parent()->transform().worldCorners(view);
  auto shownInside = [&](size_t expectPage) {
    for (size_t p = 0; p < row->childCount(); ++p)
      for (auto& b : row->child(p)->children()) {
        engine::Vec3 c[4];
        b->transform().worldCorners(c);
        if (b->activeSelf()) {
          EXPECT_GE(c[0].x, view[0].x - 26) << b->name();  // a frame's move behind at most
          EXPECT_LE(c[2].x, view[2].x + 26) << b->name();
        }
        if (expectPage < pages) {
          EXPECT_EQ(b->activeSelf(), p == expectPage) << b->name();
        }
      }
  };
  shownInside(0);
  for (size_t p = 1; p < pages; ++p) {
    ui()->rightButton(row);
    EXPECT_FALSE(Top::instance->dianji);
    ui()->rightButton(row);  // locked: ignored
    for (int f = 0; f < uiEvent::PageFrames; f += 4) {
      step(4);
      shownInside(pages);
    }
    step(2);
    shownInside(p);
    EXPECT_TRUE(Top::instance->dianji);
    EXPECT_FLOAT_EQ(x(), start - uiEvent::PageWidth * static_cast<float>(p));
    EXPECT_EQ(ui()->PageNum1, static_cast<int>(p));
  }
  auto* dots = ui()->dots("tu");
  EXPECT_EQ(dots->child(pages - 1)->getComponent<engine::Image>()->color.g, 0.95f);
  EXPECT_EQ(dots->child(0)->getComponent<engine::Image>()->color.g, 1.0f);
  ui()->rightButton(row);  // last page
  EXPECT_TRUE(Top::instance->dianji);
  step(2);
  EXPECT_FLOAT_EQ(x(), start - uiEvent::PageWidth * static_cast<float>(pages - 1));
  ui()->leftButton(row);
  step(uiEvent::PageFrames + 1);
  EXPECT_EQ(ui()->PageNum1, static_cast<int>(pages) - 2);
}

TEST_F(ShiziTest, TilesTakeFreeSlotsAndDistractorsStopAtFive) {
  open("", 0);
  struct Case {
    int page;
    const char* name;
    std::set<std::string> tiles;
  } cases[] = {{0, "m-a3", {"m", "a"}},   {0, "e2", {"e"}},   {1, "er3", {"er"}},
               {1, "sh-u4", {"sh", "u"}}, {1, "yu3", {"yu"}}, {3, "si4", {"si"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    pick(button("zi", c.page, c.name));
    auto* zimu = gamePart("zimu");
    ASSERT_EQ(zimu->childCount(), game::MaxTiles);
    std::set<float> slots;
    std::set<std::string> names;
    for (auto& h : zimu->children()) {
      slots.insert(h->transform().localPosition().x);
      names.insert(h->child(0)->name());
    }
    EXPECT_EQ(slots.size(), game::MaxTiles);
    for (float s : slots)
      EXPECT_NE(std::find(g()->zimujPosition.begin(), g()->zimujPosition.end(), s), g()->zimujPosition.end());
    EXPECT_EQ(names.size(), game::MaxTiles);
    for (auto& t : c.tiles) EXPECT_TRUE(names.count(t)) << t;
    // No other tile is a piece of the answer (s, h and u for shu; y and u for yu).
    std::string joined;
    for (auto& t : c.tiles) joined += t;
    for (auto& n : names) EXPECT_TRUE(c.tiles.count(n) || joined.find(n) == std::string::npos) << n;
    answer(g()->correct);
  }
  // With a single tile template there is nothing to draw distractors from.
  auto only =
      std::find_if(g()->gameZiMu.begin(), g()->gameZiMu.end(), [](auto& t) { return t->child(0)->name() == "e"; });
  g()->gameZiMu = {*only};
  pick(button("zi", 0, "e2"));
  EXPECT_EQ(gamePart("zimu")->childCount(), 1u);
}

}  // namespace pinyin::test
