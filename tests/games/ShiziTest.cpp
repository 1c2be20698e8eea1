// The literacy game through the real "shizipindu" package: the content agrees with the tone
// rule, picks build games, answers close them, and the wrong-character list changes by whole
// entries with its panel paged and reflowed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "frame/loadingMain.h"
#include "games/pindu/ToneMark.h"
#include "games/shizipindu/Top.h"
#include "games/shizipindu/WrongList.h"
#include "games/shizipindu/game.h"
#include "games/shizipindu/uiEvent.h"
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
const char* const FirstNames[] = {"y-u2",  "m-a3",  "j-i1",   "m-ao1",  "n-iu2", "y-ang2",  "n-iao3",
                                  "g-ou3", "t-u4",  "l-ong2", "y-a1",   "e2",    "x-iong2", "w-a1",
                                  "h-ua1", "sh-u4", "sh-an1", "sh-ui3", "h-uo3", "r-i4"};

// Drives the game as a player would: open() loads the scene with a stored wrong-character list,
// pick() starts a game from a button, and answer() submits a label and waits for the game to
// close. The order matters, because Go() ignores answers while the character's sound plays, and
// pick() is what waits for that sound to end. ASSERT in these helpers leaves only the helper, so
// the calling test carries on after the failure is recorded.
class ShiziTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // The package files have to be in the data directory before boot() runs. Overwriting lets the
    // copy succeed when a file is already there.
    for (const char* f : {"shizipindu.tesmo", "shizipinduVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
  }
  // Opens the scene with this stored list.
  void open(const std::string& list, int count) {
    ASSERT_TRUE(PlayNum::instance && loadingMain::instance);
    // The list and its count are stored before the load, so the scene starts from them. The count
    // is passed separately and has to match the number of entries in the list.
    PlayNum::instance->CuowuZi = list;
    PlayNum::instance->CuowuNum = count;
    loadingMain::instance->loadScenseSyncByName("shizipindu", "", true, "shizipindu");
    for (int i = 0; i < 600 && scene() != "shizipindu"; ++i) step(1);
    ASSERT_EQ(scene(), "shizipindu");
    step(3);
    // Waits for the wrong-character buttons, up to one for each entry. An entry that matches no
    // character gets no button, so for such a list the loop may run out its 600 steps. That is no
    // failure, and the tests check the button count themselves.
    for (int i = 0; i < 600 && list.size() && ui()->cuowuButtonAll.size() < wrongEntries(list).size(); ++i) step(1);
  }
  uiEvent* ui() { return uiEvent::instance.get(); }
  game* g() { return game::instance.get(); }
  std::string centre(const std::string& rest) { return "Top/UI/UiWindow/CenTer/" + rest; }
  engine::SceneObject* gamePart(const std::string& name) { return find("Top/game/gameWindow/" + name); }
  // Pages count from 0, so button("zi", 0, "m-a3") looks up
  // "Top/UI/UiWindow/CenTer/zi/Panel/row/page0/m-a3".
  engine::SceneObject* button(const std::string& panel, int page, const std::string& name) {
    return find(centre(panel + "/Panel/row/page" + std::to_string(page) + "/" + name));
  }
  // Picks a button and waits until its game is built and the character has been heard.
  void pick(engine::SceneObject* b) {
    ASSERT_TRUE(b);
    // gameButtonClick() takes no argument, so the event system's selection tells it which button
    // was pressed and must be set first.
    world().events().setSelected(world(), b);
    ui()->gameButtonClick();
    auto* zi = gamePart("zi");
    // The game is built over several frames. The character appearing under "zi" is the sign that
    // its sound component can be fetched.
    for (int i = 0; i < 600 && zi->childCount() == 0; ++i) step(1);
    ASSERT_EQ(zi->childCount(), 1u);
    auto* sound = zi->child(0)->getComponent<engine::AudioSource>();
    for (int i = 0; i < 2000 && sound->isPlaying(); ++i) step(1);
  }
  // Answers and waits until the game has closed.
  void answer(const std::string& label) {
    // The label is written straight into the text field, so no tiles have to be dragged. It is
    // copied here, which matters when the caller passes g()->correct, since that string is emptied
    // by the time the game has closed.
    g()->text->text = label;
    g()->Go();
    // Feedback plays before the window closes, hence the generous limit. The assertion after the
    // loop turns a window that stays open into a failure instead of an endless wait.
    for (int i = 0; i < 4000 && Top::instance->gameWindow->activeSelf(); ++i) step(1);
    ASSERT_FALSE(Top::instance->gameWindow->activeSelf());
    ASSERT_TRUE(Top::instance->UiWindow->activeSelf());
    step(3);
  }
  // The list lives twice, in the scene's uiEvent and in PlayNum, which open() fills before the
  // scene exists. Each change has to reach both copies, the text as well as the count.
  void expectList(const std::string& list, int count) {
    EXPECT_EQ(ui()->CuowuZi, list);
    EXPECT_EQ(ui()->CuowuNum, count);
    EXPECT_EQ(PlayNum::instance->CuowuZi, list);
    EXPECT_EQ(PlayNum::instance->CuowuNum, count);
  }
  // Number of buttons on each page, in page order: 19 listed characters give {18, 1}.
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
  // The steps of pick() are repeated here without its last wait, because this test has to act
  // while the sound is still playing.
  world().events().setSelected(world(), button("zi", 0, "y-u2"));
  ui()->gameButtonClick();
  auto* zi = gamePart("zi");
  for (int i = 0; i < 600 && zi->childCount() == 0; ++i) step(1);
  ASSERT_EQ(zi->childCount(), 1u);
  step(1);
  ASSERT_TRUE(zi->child(0)->getComponent<engine::AudioSource>()->isPlaying());
  g()->text->text = "yu";
  g()->Go();  // during the character's sound
  step(2);
  // "yu" has no tone mark and is wrong for "yú", so an accepted Go() would show the error sign.
  // Its absence proves that the call was ignored.
  EXPECT_FALSE(g()->error->activeSelf());
  for (int i = 0; i < 2000 && zi->child(0)->getComponent<engine::AudioSource>()->isPlaying(); ++i) step(1);
  g()->text->text.clear();
  g()->Go();  // empty label
  step(2);
  EXPECT_FALSE(g()->error->activeSelf());
  g()->text->text = "yu";
  g()->Go();
  step(1);
  EXPECT_TRUE(g()->error->activeSelf());
  // A right answer sent while the error feedback runs must not count. If it did, the success sign
  // could appear as well.
  g()->text->text = "yú";
  g()->Go();  // during the feedback
  for (int i = 0; i < 4000 && Top::instance->gameWindow->activeSelf(); ++i) step(1);
  EXPECT_FALSE(g()->yes->activeSelf());
  // Of the four Go() calls just one was accepted, so the character is listed once. Closing the
  // game also clears the expected label and removes the character object.
  expectList("|y-u2", 1);
  EXPECT_TRUE(g()->correct.empty());
  EXPECT_EQ(zi->childCount(), 0u);
}

TEST_F(ShiziTest, PagingMovesWholePagesAndStopsAtTheEnds) {
  open("", 0);
  auto* row = ui()->row("tu");
  size_t pages = row->childCount();
  // At least 60 characters at 18 a page fill four pages.
  ASSERT_GE(pages, 4u);
  auto x = [&] { return row->transform().localPosition().x; };
  float start = x();
  ui()->leftButton(row);  // first page: nothing, the lock is released at once
  // dianji is true while clicks are accepted. A page move sets it to false until the slide ends,
  // and a refused move must leave it true, or the panel would stay locked.
  EXPECT_TRUE(Top::instance->dianji);
  EXPECT_EQ(x(), start);
  for (size_t p = 1; p < pages; ++p) {
    ui()->rightButton(row);
    EXPECT_FALSE(Top::instance->dianji);
    ui()->rightButton(row);  // locked: ignored
    // The slide takes PageFrames frames, and the extra step lets the lock open again. Had the
    // second press been queued, the row would now stand one page too far.
    step(uiEvent::PageFrames + 1);
    EXPECT_TRUE(Top::instance->dianji);
    EXPECT_FLOAT_EQ(x(), start - uiEvent::PageWidth * static_cast<float>(p));
    EXPECT_EQ(ui()->PageNum1, static_cast<int>(p));
  }
  auto* dots = ui()->dots("tu");
  // The current page's dot is told apart by its colour: green is 0.95 there and 1.0 on the others.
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
  // tiles lists what the answer needs: "l-ü4" needs "l" and "ü", while "er3" needs the single tile
  // "er". The tone digit is not a tile.
  struct Case {
    int page;
    const char* name;
    std::set<std::string> tiles;
  } cases[] = {{0, "y-u2", {"y", "u"}}, {0, "e2", {"e"}}, {1, "er3", {"er"}}, {3, "l-ü4", {"l", "ü"}}};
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
    // As many different x positions as tiles means that no two share a slot. The exact comparison
    // that follows holds only if positions are taken unchanged from zimujPosition.
    EXPECT_EQ(slots.size(), game::MaxTiles);
    for (float s : slots)
      EXPECT_NE(std::find(g()->zimujPosition.begin(), g()->zimujPosition.end(), s), g()->zimujPosition.end());
    // Distractors may repeat neither each other nor a needed tile, so the names are all different
    // too.
    EXPECT_EQ(names.size(), game::MaxTiles);
    for (auto& t : c.tiles) EXPECT_TRUE(names.count(t)) << t;
    // Closes the game so that the next case starts from the panels again.
    answer(g()->correct);
  }
  // With a single tile template there is nothing to draw distractors from.
  auto only =
      std::find_if(g()->gameZiMu.begin(), g()->gameZiMu.end(), [](auto& t) { return t->child(0)->name() == "e"; });
  // The braces copy the found template before the old vector's contents are released, so the
  // assignment may draw from the vector it replaces.
  g()->gameZiMu = {*only};
  pick(button("zi", 0, "e2"));
  // The draw has to end with the one needed tile instead of waiting for distractors that can't
  // come.
  EXPECT_EQ(gamePart("zimu")->childCount(), 1u);
}

}  // namespace pinyin::test
