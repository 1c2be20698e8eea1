// The map's read-and-write panel on the real map scene: its covers follow the page packages in
// the data folder when the map starts and on every opening.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "map/readManage.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Runs the panel on the real map scene, with page packages written to or deleted from the data
// folder beforehand. A cover's fill is 1 while its page's package is missing and 0 once it is
// there. openMap loads the scene again, so a reference to the panel must be taken after it and not
// kept across calls.
class ReadManageTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
  }
  void openMap() {
    world().loadScene("pinyin_map");
    step(2);
    ASSERT_EQ(scene(), "pinyin_map");
    ASSERT_TRUE(map::readManage::instance);
  }
  float cover(const char* page) {
    auto* c = find(std::string("readManage/Panel/Image/") + page + "/cover");
    // -1 stands for a missing cover object and equals neither expected fill, so a changed path
    // fails the comparison.
    return c ? c->getComponent<engine::Image>()->fillAmount : -1;
  }
  // Removing a file that does not exist is no error, so a case can ask for absence without knowing
  // what the last one left.
  void store(const char* page, bool present) {
    std::filesystem::path f = dataDir_ / (std::string(page) + ".tesmo");
    if (present)
      writePackage(page, page);
    else
      std::filesystem::remove(f);
  }
};

// Both pages are halves of the one package "duyidu"; a file named after the write page (an
// older separate package) does not count.
TEST_F(ReadManageTest, CoversFollowThePackagesOnStartAndOnOpening) {
  struct Case {
    bool shared, oldWrite;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
  for (auto& c : cases) {
    store("duyidu", c.shared);
    store("xieyixie", c.oldWrite);
    openMap();
    auto& panel = *map::readManage::instance;
    EXPECT_EQ(panel.dydProgressObj.get(), find("readManage/Panel/Image/duyidu/cover")->getComponent<engine::Image>());
    EXPECT_EQ(cover("duyidu"), c.shared ? 0 : 1);
    EXPECT_EQ(cover("xieyixie"), c.shared ? 0 : 1);
    EXPECT_EQ(panel.checkIsDownLoad("duyidu"), c.shared);
    EXPECT_EQ(panel.checkIsDownLoad("xieyixie"), c.shared);
    // The files change while the map is shown: the next opening shows it.
    store("duyidu", !c.shared);
    panel.openRead();
    step(1);
    EXPECT_EQ(cover("duyidu"), c.shared ? 1 : 0);
    EXPECT_EQ(cover("xieyixie"), c.shared ? 1 : 0);
    panel.closeRead();
  }
}

TEST_F(ReadManageTest, OpeningShowsThePanelAndPlaysItsVoice) {
  openMap();
  auto* panel = find("readManage/Panel");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->activeSelf());
  find("Canvas/readBtn")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_TRUE(panel->activeSelf());
  auto* voice = map::readManage::instance->object().getComponent<engine::AudioSource>();
  ASSERT_TRUE(voice);
  ASSERT_TRUE(voice->clip);
  // A clip longer than a second is sure to be still playing one frame after the click.
  EXPECT_GT(voice->clip->length, 1.0);
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_FALSE(voice->loop);
  find("readManage/Panel/Image/close")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace pinyin::test
