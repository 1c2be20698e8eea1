// The picture books through the real "huiben" package: a book opened from the shelf, its words
// and voice per page, turned with the page zones and the controls to its end and its praise, the
// words and pictures laid out whole, and a book put back on the shelf in the middle of a turn.
#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Widgets.h"
#include "frame/loadingMain.h"
#include "lessonkit/book.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class PictureBookTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    std::filesystem::path content = std::filesystem::path(PINYIN_BINARY_DIR) / "content";
    for (const char* f : {"huiben.tesmo", "huibenVer.conf"})
      std::filesystem::copy_file(content / f, dataDir_ / f, std::filesystem::copy_options::overwrite_existing);
    boot();
    step(2);
    ASSERT_TRUE(loadingMain::instance);
    loadingMain::instance->loadScenseSyncByName("huiben", "", true, "huiben");
    for (int i = 0; i < 600 && scene() != "huiben"; ++i) step(1);
    ASSERT_EQ(scene(), "huiben");
    step(2);
  }
  void tapScreen(engine::Vec2 at) {
    world().input().setPointer(at, true);
    step(1);
    world().input().setPointer(at, false);
    step(1);
  }
  void rest(book* b) {
    for (int i = 0; i < 1000 && b->isTurning; ++i) step(1);
    ASSERT_FALSE(b->isTurning);
    step(1);
  }
  void click(const std::string& path) {
    auto* o = find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    o->getComponent<engine::Button>()->click();
    step(2);
  }
  // Runs until the open spread's voices are done (a quarter second without one).
  void listen(engine::SceneObject* bookObject) {
    auto* voices = bookObject->find("voices");
    auto playing = [&] {
      for (int i = 0; i < static_cast<int>(voices->childCount()); ++i)
        if (voices->child(i)->getComponent<engine::AudioSource>()->isPlaying()) return true;
      return false;
    };
    for (int i = 0, quiet = 0; i < 64 * 30 && quiet < 16; ++i) {
      step(1);
      quiet = playing() ? 0 : quiet + 1;
    }
  }
  // The drawn box of an object: left, bottom, right, top.
  static engine::Rect box(engine::SceneObject* o) {
    engine::Vec3 c[4];
    o->transform().worldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static std::string pageText(engine::SceneObject* page) {
    std::string s;
    for (int i = 0; i < static_cast<int>(page->childCount()); ++i)
      if (auto* zi = page->child(i)->find("zi")) s += zi->getComponent<engine::Text>()->text;
    return s;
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
    EXPECT_EQ(o->find("voices")->childCount(), static_cast<int>(bk->sprites.size()));
    EXPECT_EQ(o->find("texts")->childCount(), static_cast<int>(bk->sprites.size()));
  }
}

TEST_F(PictureBookTest, EachPictureShowsItsWords) {
  struct Case {
    const char* words;
    const char* picture;  // in the picture's file name
  } cases[] = {{"小鸭子找妈妈。", "duck"},   {"鸭妈妈来了！", "duck_mother"}, {"小鸟在树上。", "bird"},
               {"兔子吃萝卜。", "rabbit"},   {"猴子吃香蕉。", "monkey"},      {"香蕉弯弯。", "banana"},
               {"我打小雨伞。", "umbrella"}, {"花儿开了。", "flower"},        {"青蛙呱呱叫。", "frog"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    int found = 0;
    for (int b = 0; b < 3; ++b) {
      auto* o = find("huiben/book" + std::to_string(b));
      auto* bk = o->getComponent<book>();
      for (int p = 0; p < static_cast<int>(o->find("texts")->childCount()); ++p) {
        if (pageText(o->find("texts")->child(p)) != c.words) continue;
        ++found;
        EXPECT_NE(bk->sprites[static_cast<size_t>(p)]->path.find(c.picture), std::string::npos)
            << bk->sprites[static_cast<size_t>(p)]->path;
      }
    }
    EXPECT_GE(found, 1);
  }
}

// Every syllable on one line over its character with a clear gap to the next, the words on their
// band inside their page, and each picture whole above the band.
TEST_F(PictureBookTest, WordsAndPicturesSitWholeOnTheirPages) {
  engine::TextRasterizer measure;
  for (int b = 0; b < 3; ++b) {
    auto* o = find("huiben/book" + std::to_string(b));
    o->setActive(true);
    step(1);
    auto* texts = o->find("texts");
    for (int p = 0; p < static_cast<int>(texts->childCount()); ++p) {
      auto* page = texts->child(p);
      SCOPED_TRACE(pageText(page));
      page->setActive(true);
      engine::Rect band = box(page->find("band"));
      engine::Rect half = box(o->find(p % 2 ? "paper/right" : "paper/left"));
      EXPECT_GE(band.x, half.x);
      EXPECT_LE(band.x + band.width, half.x + half.width);
      float lastRight = -1e9f;
      for (int i = 0; i < static_cast<int>(page->childCount()); ++i) {
        auto* py = page->child(i)->find("py");
        if (!py) continue;
        auto* t = py->getComponent<engine::Text>();
        engine::Rect r = box(py), cell = box(page->child(i));
        EXPECT_GE(cell.x, band.x);
        EXPECT_LE(cell.x + cell.width, band.x + band.width);
        if (t->text.empty()) continue;
        const engine::raster::Mask* m = measure.render(t->text, t->fontSize, 0, 0, t->font);
        ASSERT_NE(m, nullptr);
        float w = static_cast<float>(m->width), centre = r.x + r.width / 2;
        EXPECT_LE(w, r.width) << t->text << " wraps";
        EXPECT_GE(centre - w / 2 - lastRight, 12) << t->text << " runs into the syllable before it";
        lastRight = centre + w / 2;
      }
      page->setActive(false);
    }
    auto* bk = o->getComponent<book>();
    engine::Rect band = box(texts->child(0)->find("band"));
    for (auto* img : {bk->leftTopPage_DisAppear.get(), bk->rightTopPage_DisAppear.get(),
                      bk->leftBottomPage_Appear.get(), bk->rightBottomPage_Appear.get()}) {
      SCOPED_TRACE(img->object().name());
      engine::Rect r = box(&img->object());
      EXPECT_GE(r.y, band.y + band.height) << "the words band covers the picture";
      EXPECT_LE(r.y + r.height, box(o->find("paper/left")).y + box(o->find("paper/left")).height);
      EXPECT_NEAR(r.width, r.height, 0.5f);  // square, as the pictures are
    }
    o->setActive(false);
    step(1);
  }
}

TEST_F(PictureBookTest, ShelfDuringATurnThenTheBookOpensAndTurnsAgain) {
  click("huiben/shelf/book1");
  auto* o = find("huiben/book1");
  auto* b = o->getComponent<book>();
  click("huiben/book1/right");
  ASSERT_TRUE(b->isTurning);
  step(3);
  click("huiben/book1/shelf");
  EXPECT_TRUE(find("huiben/shelf")->activeSelf());
  EXPECT_TRUE(find("huiben/back")->activeSelf());
  EXPECT_FALSE(b->isTurning);
  click("huiben/shelf/book1");
  EXPECT_EQ(b->currentPages, 0);
  EXPECT_TRUE(o->find("texts/page0")->activeSelf());
  for (int expected : {2, 4}) {
    click("huiben/book1/right");
    ASSERT_TRUE(b->isTurning);
    rest(b);
    EXPECT_EQ(b->currentPages, expected);
    EXPECT_TRUE(o->find("texts/page" + std::to_string(expected))->activeSelf());
  }
  // No page is left folded: the open spread lies flat on both halves.
  for (auto* leaf : {b->leftTopCover_DisAppear.get(), b->rightTopCover_DisAppear.get()})
    EXPECT_NEAR(box(&leaf->object()).width, box(o->find("paper/left")).width, 1);
}

TEST_F(PictureBookTest, ReadOneBookToTheEndWithZonesAndControls) {
  click("huiben/shelf/book0");
  ASSERT_FALSE(find("huiben/shelf")->activeSelf());
  EXPECT_FALSE(find("huiben/back")->activeSelf());
  auto* o = find("huiben/book0");
  ASSERT_TRUE(o->activeSelf());
  auto* b = o->getComponent<book>();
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
  while (b->currentPages + 2 < b->maxPages) {
    o->find("right")->getComponent<engine::Button>()->click();
    rest(b);
  }
  EXPECT_EQ(b->currentPages, b->maxPages - 2);
  o->find("right")->getComponent<engine::Button>()->click();
  EXPECT_FALSE(b->isTurning);  // the last spread
  EXPECT_FALSE(o->find("ending")->activeSelf());
  tapScreen({960 - 480, 540});  // the left page zone
  rest(b);
  EXPECT_EQ(b->currentPages, b->maxPages - 4);
  o->find("right")->getComponent<engine::Button>()->click();
  rest(b);

  // Once the last spread is read: praise, read again, back to the shelf.
  EXPECT_FALSE(o->find("ending")->activeSelf());
  listen(o);
  ASSERT_TRUE(o->find("ending")->activeSelf());
  EXPECT_TRUE(o->find("ending")->getComponent<engine::AudioSource>()->isPlaying());
  tapScreen({960 + 480, 540});  // the ending covers the page zones
  EXPECT_FALSE(b->isTurning);
  click("huiben/book0/ending/card/again");
  EXPECT_EQ(b->currentPages, 0);
  EXPECT_FALSE(o->find("ending")->activeSelf());
  EXPECT_TRUE(o->find("texts/page0")->activeSelf());
  EXPECT_TRUE(o->find("voices")->child(0)->getComponent<engine::AudioSource>()->isPlaying());
  while (b->currentPages + 2 < b->maxPages) {
    click("huiben/book0/right");
    rest(b);
  }
  listen(o);
  click("huiben/book0/ending/card/shelf");
  EXPECT_TRUE(find("huiben/shelf")->activeSelf());
  EXPECT_TRUE(find("huiben/back")->activeSelf());
  EXPECT_FALSE(o->activeSelf());
}

}  // namespace pinyin::test
