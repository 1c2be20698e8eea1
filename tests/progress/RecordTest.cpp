// The player record: counting lessons, the exchange form and the helpers.
#include <nlohmann/json.hpp>

#include "progress/MyRoad.h"
#include "progress/PlayNum.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Each PlayNum test takes the record from record(), sets its public fields or the signed-in user,
// calls its methods and compares the fields or the exchange text that result. The cases of a table
// share one app and one record, so each starts with InitializePlayerDaTa to drop what the case
// before left behind. MyRoadTest calls plain functions on literals and needs no app.
class RecordTest : public AppFixture {
 protected:
  PlayNum& record() {
    // Boots on first use only; the instance is dereferenced after two frames have run.
    if (!PlayNum::instance) {
      boot();
      step(2);
    }
    return *PlayNum::instance;
  }
};

TEST_F(RecordTest, AddPlayNnmCountsOnlyWhenSignedIn) {
  struct Case {
    const char* name;
    bool signedIn;
    int canNnm, playNnm;
    std::vector<std::string> starts;
    int expectedCount;
    std::string expectedPlayed;
  } cases[] = {
      {"guest", false, 2, 0, {"03e", "03e", "03e"}, 0, "03e"},
      {"at allowance", true, 2, 2, {"04i"}, 2, "04i"},
      {"lowered allowance", true, 1, 2, {"04i"}, 1, "04i"},
      {"first two lessons never count", true, 2, 0, {"01a", "02o", "01a"}, 0, "01a02o"},
      {"replay counts", true, 3, 0, {"05u", "05u"}, 2, "05u"},
  };
  for (auto& c : cases) {
    PlayNum& r = record();
    // An empty u_id is what makes the player a guest. The two counts are set after
    // InitializePlayerDaTa, which would otherwise put its defaults over them.
    world().store().setString("u_id", c.signedIn ? "7" : "");
    r.InitializePlayerDaTa();
    r.canNnm = c.canNnm;
    r.PlayNnm = c.playNnm;
    // Played names and the count follow different rules: 05u started twice counts 2 but is listed
    // once, and a guest's 03e is listed but counts 0. With canNnm 1 and PlayNnm 2, the count comes
    // down to 1.
    for (auto& s : c.starts) r.AddPlayNnm(s);
    EXPECT_EQ(r.PlayNnm, c.expectedCount) << c.name;
    EXPECT_EQ(r.alreadyPlayscName, c.expectedPlayed) << c.name;
  }
}

TEST_F(RecordTest, ProgressTextAndUploadBody) {
  PlayNum& r = record();
  r.alreadyPlayscName = "01a02o";
  r.PlayeDay = PlayNum::formatDay(2024, 3, 5);
  // Copies the fields into the entries that the text is built from, so it has to follow the
  // assignments above.
  r.Setplayerdata();
  EXPECT_EQ(r.progressText(),
            "alreadyPlayscName&01a02o_canNnm&2_CuowuNum&0_CuowuZi&null_isalreadyPlayscName&True_iscanNnm&True_"
            "PlayeDay&2024年3月5日_PlayNnm&0");
  world().store().setString("openid", "oid42");
  EXPECT_EQ(r.PlayerDaTa(), " {\"openid\":\"oid42\",\"progress\":\"" + r.progressText() + "\"}");

  // A quote or backslash still gives valid JSON.
  world().store().setString("openid", "a\"b\\c");
  std::string body = r.PlayerDaTa();
  // The body is one space and then the JSON, so the space is checked here and cut off before
  // parsing.
  ASSERT_EQ(body[0], ' ');
  auto j = nlohmann::json::parse(body.substr(1));
  EXPECT_EQ(j["openid"], "a\"b\\c");
}

TEST_F(RecordTest, NullRoundTripBooleansAndDayChange) {
  PlayNum& r = record();
  // A fixed day keeps the day comparisons below independent of the clock.
  r.toDay = PlayNum::formatDay(2024, 3, 5);
  struct Case {
    const char* name;
    std::map<std::string, std::string> entries;
    bool ok;
    std::function<void(PlayNum&)> check;
  } cases[] = {
      {"null reads as empty",
       {{"CuowuZi", "null"}, {"PlayeDay", "2024年3月5日"}, {"PlayNnm", "1"}},
       true,
       [](PlayNum& p) {
         EXPECT_EQ(p.CuowuZi, "");
         EXPECT_EQ(p.PlayNnm, 1);
       }},
      {"earlier day restarts the count",
       {{"PlayeDay", "2024年3月4日"}, {"PlayNnm", "2"}},
       true,
       [](PlayNum& p) {
         EXPECT_EQ(p.PlayNnm, 0);
         EXPECT_EQ(p.PlayeDay, "2024年3月5日");
       }},
      {"later day restarts the count",
       {{"PlayeDay", "2025年1月1日"}, {"PlayNnm", "2"}},
       true,
       [](PlayNum& p) { EXPECT_EQ(p.PlayNnm, 0); }},
      {"False", {{"iscanNnm", "False"}}, true, [](PlayNum& p) { EXPECT_FALSE(p.iscanNnm); }},
      {"true", {{"iscanNnm", "true"}}, true, [](PlayNum& p) { EXPECT_TRUE(p.iscanNnm); }},
      {"no reads as false", {{"iscanNnm", "no"}}, true, [](PlayNum& p) { EXPECT_FALSE(p.iscanNnm); }},
      {"count not a number", {{"canNnm", "12abc"}}, false, nullptr},
  };
  for (auto& c : cases) {
    r.InitializePlayerDaTa();
    r.Setplayerdata();
    // The defaults are already in playerdata, so a case lists just the entries it changes before
    // newlayDaTa reads them back into the fields.
    for (auto& [k, v] : c.entries) r.playerdata[k] = v;
    EXPECT_EQ(r.newlayDaTa(), c.ok) << c.name;
    // The failing case has an empty function here, and calling that would throw.
    if (c.check) c.check(r);
  }
  EXPECT_TRUE(log_->contains("StringToBool转换失败，强制转换为false，请检查string值"));
  // An empty wrong-character list goes out as null.
  r.InitializePlayerDaTa();
  r.Setplayerdata();
  EXPECT_NE(r.progressText().find("CuowuZi&null"), std::string::npos);
}

TEST(MyRoadTest, Helpers) {
  MyRoad::Dictionary d;
  MyRoad::LayDictionary(d, "k", "");
  EXPECT_EQ(d["k"], "null");
  EXPECT_EQ(MyRoad::dictionaryTostring({{"b", "2"}, {"A", "1"}, {"", "x"}}, "=", ";"), "A=1;b=2");
  // Pairs split at '_' and then at their first "&", so b keeps "2&3"; "junk" has no "&" and is
  // dropped, leaving two entries.
  auto parsed = MyRoad::strigTodictionary("a&1_b&2&3_junk", "&", '_');
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["b"], "2&3");
  EXPECT_EQ(parsed->size(), 2u);
  // A repeated key fails the whole parse instead of letting one value win.
  EXPECT_FALSE(MyRoad::strigTodictionary("a&1_a&2", "&", '_'));
  EXPECT_EQ(MyRoad::StringReplaceNumber("01a02o", "-"), "--a--o");
  // "--a--o" starts with the separator, yet no empty piece comes out; the single-character
  // overload below does keep empty pieces.
  EXPECT_EQ(MyRoad::StringSplit(MyRoad::StringReplaceNumber("01a02o", "-"), std::vector<std::string>{"--"}),
            (std::vector<std::string>{"a", "o"}));
  EXPECT_EQ(MyRoad::StringSplit("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // Culture-aware order puts case-insensitive order first.
  std::vector<std::string> keys{"PlayNnm",  "iscanNnm", "CuowuZi",  "alreadyPlayscName",
                                "PlayeDay", "canNnm",   "CuowuNum", "isalreadyPlayscName"};
  // Plain byte order would put CuowuNum before alreadyPlayscName and PlayNnm before PlayeDay. This
  // is also the order of the entries in the progress text.
  std::sort(keys.begin(), keys.end(), MyRoad::cultureLess);
  EXPECT_EQ(keys, (std::vector<std::string>{"alreadyPlayscName", "canNnm", "CuowuNum", "CuowuZi", "isalreadyPlayscName",
                                            "iscanNnm", "PlayeDay", "PlayNnm"}));
}

}  // namespace pinyin::test
