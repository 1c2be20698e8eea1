// Who hears the host's level reports when several objects open the microphone, and when the host
// recorder pauses.
#include "net/mySdk.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace {
// Records voiceChange reports.
class LevelSink : public engine::Component {
 public:
  std::vector<std::string> reports;
  void voiceChange(std::string r) { reports.push_back(r); }
};
}  // namespace

class VoiceHoldersTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    world().registry().add<LevelSink>("LevelSink").method("voiceChange", &LevelSink::voiceChange);
    boot();
    step(2);
    sdk = mySdk::instance.get();
    ASSERT_NE(sdk, nullptr);
    for (const char* n : {"a", "b", "c"}) sinks[n] = world().createObject(n)->addComponent<LevelSink>();
  }
  // Sends one report and names the sinks that got it.
  std::string reportReaches(const std::string& level) {
    for (auto& [n, s] : sinks) s->reports.clear();
    host_->send("mySdk", "voiceCallback", level);
    step(1);
    std::string who;
    for (auto& [n, s] : sinks)
      if (!s->reports.empty()) who += n;
    return who;
  }
  mySdk* sdk = nullptr;
  std::map<std::string, LevelSink*> sinks;
};

TEST_F(VoiceHoldersTest, ReportsGoToTheNewestHolderAndTheRecorderPausesWhenNobodyHoldsIt) {
  struct Step {
    const char* op;  // start, release, destroy, pauseAll
    const char* who;
    const char* hears;  // who gets the next report: the newest holder, else the last opener
    bool paused;        // the host recorder was paused by this step
  } steps[] = {
      {"start", "a", "a", false},   {"start", "b", "b", false}, {"release", "b", "a", false},
      {"start", "b", "b", false},   {"start", "a", "a", false}, {"release", "c", "a", false},
      {"release", "a", "b", false}, {"start", "c", "c", false}, {"destroy", "c", "b", false},
      {"release", "b", "", true},   {"start", "a", "a", false}, {"start", "b", "b", false},
      {"pauseAll", "", "b", true},  {"start", "b", "b", false}, {"destroy", "b", "", false},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(std::string(s.op) + " " + s.who);
    host_->clearCalls();
    std::string op = s.op;
    if (op == "start") {
      sdk->voiceStart(&sinks[s.who]->object());
      EXPECT_EQ(host_->calls().back().method, "androidRecorderStart");
    } else if (op == "release") {
      sdk->voiceRelease(&sinks[s.who]->object());
    } else if (op == "destroy") {
      world().destroy(&sinks[s.who]->object());
      sinks.erase(s.who);
      step(1);
    } else {
      sdk->voicePause();
    }
    EXPECT_EQ(host_->called("androidRecorderPause"), s.paused);
    EXPECT_EQ(reportReaches("64"), s.hears);
  }
}

}  // namespace pinyin::test
