// The picture books through the real "huiben" package: a book opened from the shelf, its words
// and voice per page, turned with the page zones and the controls to its end.
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "lesson/book.h"
#include "support/AppFixture.h"

namespace pinyin::test {

// Fixture that opens the built "huiben" package through the loading screen, so each test starts on
// the shelf with the books loaded.
class PictureBookTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    // Both files are copied before boot() and overwrite what an earlier run left, so the load
    // below reads the freshly built package.
    for (const char* f : {"huiben.tesmo", "huibenVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("huiben", "", true, "huiben");
    // Loading takes a number of frames, so the scene is polled for at most 600 steps. The
    // assertion after the loop turns a load that never ends into a failure, not a hang.
    for (int i = 0; i < 600 && scene() != "huiben"; ++i) step(1);
    ASSERT_EQ(scene(), "huiben");
    step(2);
  }
  // Press and release go into separate steps, so the frame code sees the pointer held for one
  // frame and then let go.
  void tapScreen(engine::Vec2 at) {
    world().input().setPointer(at, true);
    step(1);
    world().input().setPointer(at, false);
    step(1);
  }
  // Runs frames until the page turn is over, at most 1000, then one more so that what follows the
  // turn has happened before the caller checks it.
  void rest(book* b) {
    for (int i = 0; i < 1000 && b->isTurning; ++i) step(1);
    ASSERT_FALSE(b->isTurning);
    step(1);
  }
};

TEST_F(PictureBookTest, ThreeBooksOfEightToTwelvePagesEachWithAVoicePerPage) {
  for (int b = 0; b < 3; ++b) {
    auto* o = find("huiben/book" + std::to_string(b));
    ASSERT_NE(o, nullptr);
    auto* bk = o->getComponent<book>();
    EXPECT_GE(bk->sprites.size(), 8u);
    EXPECT_LE(bk->sprites.size(), 12u);
    for (auto& s : bk->sprites) EXPECT_NE(s, nullptr);
    // Voices and texts are looked up by page index, so each group needs exactly one child per
    // sprite.
    EXPECT_EQ(o->find("voices")->childCount(), static_cast<int>(bk->sprites.size()));
    EXPECT_EQ(o->find("texts")->childCount(), static_cast<int>(bk->sprites.size()));
  }
}

TEST_F(PictureBookTest, ReadOneBookToTheEndWithZonesAndControls) {
  find("huiben/shelf/book0")->getComponent<engine::Button>()->click();
  step(2);
  ASSERT_FALSE(find("huiben/shelf")->activeSelf());
  auto* o = find("huiben/book0");
  ASSERT_TRUE(o->activeSelf());
  auto* b = o->getComponent<book>();
  // An open spread shows two pages: sprites[0] on the left and sprites[1] on the right, with the
  // texts of both and the voice of the left page first.
  EXPECT_EQ(b->leftTopPage_DisAppear->sprite, b->sprites[0]);
  EXPECT_EQ(b->rightTopPage_DisAppear->sprite, b->sprites[1]);
  EXPECT_TRUE(o->find("texts/page0")->activeSelf());
  EXPECT_TRUE(o->find("texts/page1")->activeSelf());
  EXPECT_FALSE(o->find("texts/page2")->activeSelf());
  EXPECT_TRUE(o->find("voices")->child(0)->getComponent<engine::AudioSource>()->isPlaying());
  auto* py = o->find("texts/page0")->child(1)->find("py")->getComponent<engine::Text>();
  EXPECT_EQ(py->font, "letters");
  EXPECT_EQ(py->text, "xiǎo");

  tapScreen({960 + 480, 540});  // the right page zone
  EXPECT_TRUE(b->isTurning);
  EXPECT_FALSE(o->find("texts/page0")->activeSelf());
  rest(b);
  EXPECT_EQ(b->currentPages, 2);
  EXPECT_TRUE(o->find("texts/page2")->activeSelf());
  EXPECT_TRUE(o->find("voices")->child(2)->getComponent<engine::AudioSource>()->isPlaying());
  // currentPages is the index of the left page and moves by 2. With maxPages 10 it goes 2, 4, 6, 8
  // and stops, since 8 + 2 is not below 10; that is the maxPages - 2 expected below.
  while (b->currentPages + 2 < b->maxPages) {
    o->find("right")->getComponent<engine::Button>()->click();
    rest(b);
  }
  EXPECT_EQ(b->currentPages, b->maxPages - 2);
  o->find("right")->getComponent<engine::Button>()->click();
  EXPECT_FALSE(b->isTurning);   // the last spread
  tapScreen({960 - 480, 540});  // the left page zone
  rest(b);
  EXPECT_EQ(b->currentPages, b->maxPages - 4);
  o->find("shelf")->getComponent<engine::Button>()->click();
  step(1);
  EXPECT_TRUE(find("huiben/shelf")->activeSelf());
  EXPECT_FALSE(o->activeSelf());
}

}  // namespace pinyin::test
