// The host bridge component: calls out, messages in, and the no-host case.
#include <chrono>
#include <thread>

#include "engine/host/HostBridge.h"
#include "net/mySdk.h"
#include "support/AppFixture.h"

namespace pinyin::test {

namespace {
// Records voiceChange reports.
class VoiceSink : public engine::Component {
 public:
  std::vector<std::string> reports;
  void voiceChange(std::string r) { reports.push_back(r); }
};
}  // namespace

using HostBridgeTest = AppFixture;

TEST_F(HostBridgeTest, CallsReachTheHostWithTheirArguments) {
  boot();
  // Let the start-up update check end (it has no server here and shows its toast), then count.
  for (int i = 0; i < 300 && !log_->contains("检查更新失败"); ++i) {
    // The loop ends at the first failed-check line or after 300 laps. Each lap runs one frame and
    // then gives up a real millisecond, because the check ends in its own time and not in frames.
    step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Drops the calls recorded during start-up, the toast among them, so that index 0 below is the
  // first login.
  host_->clearCalls();
  auto* sdk = mySdk::instance.get();
  ASSERT_NE(sdk, nullptr);
  sdk->login(0);
  sdk->login(1);
  sdk->login(7);  // does nothing
  sdk->showAndroidToast("你好");
  sdk->initPermission(0);
  sdk->voicePause();
  sdk->installApk("/tmp/x.apk");
  std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"loginWeixin", {}},       {"signInNewWay", {}},         {"showAndroidToast", {"你好"}},
      {"initPermission", {"0"}}, {"androidRecorderPause", {}}, {"installApk", {"/tmp/x.apk"}}};
  // This has to be an ASSERT: the loop indexes calls() up to expected.size() and would run past
  // the end of a shorter list. Seven calls were made and six are expected, since login(7) adds
  // none.
  ASSERT_EQ(host_->calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host_->calls()[i].method, expected[i].first);
    EXPECT_EQ(host_->calls()[i].args, expected[i].second);
  }
}

TEST_F(HostBridgeTest, LevelReportsGoToTheNewestLivingVoiceStartReceiver) {
  // voiceStart is given a scene object and knows nothing of VoiceSink, so the report reaches
  // voiceChange through the name registered here.
  world().registry().add<VoiceSink>("VoiceSink").method("voiceChange", &VoiceSink::voiceChange);
  boot();
  step(2);
  auto* sdk = mySdk::instance.get();
  auto* first = world().createObject("first")->addComponent<VoiceSink>();
  auto* second = world().createObject("second")->addComponent<VoiceSink>();
  sdk->voiceStart(&first->object());
  sdk->voiceStart(&second->object());
  EXPECT_EQ(host_->calls().back().method, "androidRecorderStart");
  // The argument is the name of the object the host answers to, the same one the send below
  // addresses.
  EXPECT_EQ(host_->calls().back().args, std::vector<std::string>{"mySdk"});
  host_->send("mySdk", "voiceCallback", "63.5");
  step(1);
  EXPECT_TRUE(first->reports.empty());
  EXPECT_EQ(second->reports, std::vector<std::string>{"63.5"});

  world().destroy(&second->object());
  step(1);
  host_->send("mySdk", "voiceCallback", "70");
  step(1);  // the earlier receiver still holds the microphone
  // Comparing the whole list also shows that first was not handed the earlier 63.5.
  EXPECT_EQ(first->reports, std::vector<std::string>{"70"});
}

TEST(HostBridgeNoHost, CallsOnlyLog) {
  engine::Log::setQuiet(true);
  auto dir = std::filesystem::temp_directory_path() / ("pinyin-nohost-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block ends the app before its data directory is removed below.
    AppOptions o;
    o.dataDir = dir;
    PinyinApp app(o, nullptr);
    // The capture starts before boot(), which is where the first expected line is logged.
    engine::LogCapture log;
    app.boot();
    for (int i = 0; i < 4; ++i) app.world().step(1.0f / 64);
    EXPECT_TRUE(log.contains("sdk初始化失败！"));
    mySdk::instance->showAndroidToast("x");
    EXPECT_TRUE(log.contains("安卓sdk未初始化"));
  }
  std::filesystem::remove_all(dir);
  engine::Log::setQuiet(false);
}

}  // namespace pinyin::test
