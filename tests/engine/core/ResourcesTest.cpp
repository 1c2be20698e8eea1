// Built-in resources by path without extension, and content packages.
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/platform/ZipArchive.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Packages.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneSources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

using CoreResources = WorldFixture;

// Gives a scene file a component with a template field, so a test can follow a template reference
// from a package's scene to the package's own media.
class Spawner : public Component {
 public:
  std::shared_ptr<Template> prefab;
};

// Copies the characters alone, without a closing zero, so the entry in the zip holds exactly the
// text.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(CoreResources, LoadsByPathWithoutExtension) {
  writeAsset("framwork/perfab/loading.json", R"({"name": "loading", "children": [{"name": "bar"}]})");
  writeAsset("framwork/defen/number/defen7.png", pngBytes(5, 3));
  writeAsset("framwork/Micro/micro_yes/beep.wav", wavBytes(8000, 2000));
  writeAsset("framwork/Micro/micro_yes/long.clip.json", R"({"length": 2.5})");
  writeAsset("framwork/Micro/micro_yes/pic.png", pngBytes(2, 2));
  // This file and the next one are found by path but can't be used: one is no image, the other
  // lacks "length". Both must load as null, just as a missing path does.
  writeAsset("broken/pic.png", "not a png");
  writeAsset("broken/clip.clip.json", R"({"len": 1})");

  struct Case {
    std::string path;
    std::function<void(const AssetPtr&)> check;  // null: the load gives null
  };
  const std::vector<Case> cases = {
      {"framwork/perfab/loading",
       [](const AssetPtr& a) {
         // The path names no type, so the cast checks which kind of asset the loader made from the
         // file it found.
         auto t = std::dynamic_pointer_cast<Template>(a);
         ASSERT_TRUE(t);
         EXPECT_EQ(t->root["name"], "loading");
         EXPECT_EQ(t->root["children"][0]["name"], "bar");
       }},
      {"framwork/defen/number/defen7",
       [](const AssetPtr& a) {
         auto s = std::dynamic_pointer_cast<Sprite>(a);
         ASSERT_TRUE(s);
         ASSERT_TRUE(s->texture);
         EXPECT_EQ(s->texture->width(), 5);
         // A bare image becomes a sprite covering its whole texture, here 5 x 3, named after the
         // last part of the path.
         EXPECT_EQ(s->rect, (Rect{0, 0, 5, 3}));
         EXPECT_EQ(s->name, "defen7");
       }},
      {"framwork/Micro/micro_yes/beep",
       [](const AssetPtr& a) {
         auto c = std::dynamic_pointer_cast<AudioClip>(a);
         ASSERT_TRUE(c);
         // 2000 samples at 8000 a second last 0.25 s.
         EXPECT_DOUBLE_EQ(c->length, 0.25);
         EXPECT_FALSE(c->bytes.empty());
       }},
      {"framwork/Micro/micro_yes/long",
       [](const AssetPtr& a) {
         auto c = std::dynamic_pointer_cast<AudioClip>(a);
         ASSERT_TRUE(c);
         // A .clip.json gives a length without any sound, so the clip can be timed although its
         // bytes are empty.
         EXPECT_DOUBLE_EQ(c->length, 2.5);
         EXPECT_TRUE(c->bytes.empty());
         EXPECT_EQ(c->name, "long");
       }},
      {"framwork/perfab/missing", nullptr},
      {"framwork/perfab", nullptr},  // a folder
      {"framwork/perfab/loading.json", nullptr},
      {"../scenes/x", nullptr},
      {"", nullptr},
      {"broken/pic", nullptr},
      {"broken/clip", nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    AssetPtr a = world().resources().load(c.path);
    if (!c.check) {
      // Failing is a null result and not an exception, for bad content as well as for bad paths.
      EXPECT_FALSE(a);
      continue;
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(a->path, c.path);
    // An ASSERT that fails inside a check leaves only that lambda. The loop goes on with the next
    // line and the next case.
    c.check(a);
    // The local a still holds the asset here, so the second load must give the same object and not
    // an equal copy.
    EXPECT_EQ(world().resources().load(c.path), a);  // shared while in use
  }

  // The results come in name order, although the three files have different extensions. The typed
  // call below keeps the two clips and leaves out the picture.
  auto all = world().resources().loadAll("framwork/Micro/micro_yes");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "beep");
  EXPECT_EQ(all[1]->name, "long");
  EXPECT_EQ(all[2]->name, "pic");
  EXPECT_EQ(world().resources().loadAll<AudioClip>("framwork/Micro/micro_yes").size(), 2u);
  EXPECT_TRUE(world().resources().loadAll("framwork/none").empty());
}

class PackageFixture : public WorldFixture {
 public:
  // Writes the entries to a zip in the test's data folder and returns its path, ready for
  // openAsync(). The archive is closed before returning, because a zip's directory is written at
  // its end.
  std::string writePackage(const std::string& file,
                           const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    auto path = (data_ / file).string();
    ZipWriter zip(path);
    for (auto& [name, bytes] : entries) EXPECT_TRUE(zip.add(name, bytes));
    std::string err;
    EXPECT_TRUE(zip.close(&err)) << err;
    return path;
  }
};

using CorePackage = PackageFixture;

// Follows one chain of references: the scene names a template, the template names a sprite, and
// both exist only in the package. The sprite is looked up although the template is instantiated
// from code, after the scene has loaded.
TEST_F(CorePackage, TemplateFromAPackageFindsThePackageMedia) {
  world().registry().add<Spawner>("test.Spawner").field("prefab", &Spawner::prefab);
  std::string scene =
      R"({"objects": [{"name": "Spawner", "components": [{"type": "test.Spawner", "prefab": "media/item"}]}]})";
  std::string item = R"({"name": "Item", "components": [{"type": "Image", "sprite": "media/pic"}]})";
  std::string file = writePackage(
      "lesson_b.tesmo",
      {{"game.scene.json", bytesOf(scene)}, {"media/item.json", bytesOf(item)}, {"media/pic.png", pngBytes(6, 2)}});
  // Opening and scene loading each need a frame to take effect. Without the first step the scene
  // "game" would not be known yet.
  world().packages().openAsync(file);
  step();
  world().loadScene("game");
  step();
  auto* spawner = world().findObject("Spawner")->getComponent<Spawner>();
  ASSERT_TRUE(spawner && spawner->prefab);
  SceneObject* copy = world().instantiate(*spawner->prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Item(Clone)");
  auto* image = copy->getComponent<Image>();
  ASSERT_TRUE(image && image->sprite);
  // The packaged picture is 6 wide, which shows that the sprite came from the package's own image.
  EXPECT_EQ(image->sprite->rect.width, 6);
}

TEST_F(CorePackage, OpensOnTheNextFrameAndItsSceneUsesItsMedia) {
  writeAsset("shared/frame.png", pngBytes(3, 3));
  std::string scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pic", "components": [{"type": "Image", "sprite": "media/pic"}]},
      {"name": "Frame", "components": [{"type": "Image", "sprite": "shared/frame"}]}]}]})";
  std::string file =
      writePackage("lesson_a.tesmo", {{"x.scene.json", bytesOf(scene)}, {"media/pic.png", pngBytes(8, 4)}});

  auto op = world().packages().openAsync(file);
  // Nothing is visible before the next frame: the operation is pending and its scene is unknown.
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(world().sceneExists("x"));
  step();
  ASSERT_TRUE(op->isDone());
  ASSERT_TRUE(op->error().empty()) << op->error();
  ASSERT_TRUE(op->package);
  // The scene's name is the entry's file name without ".scene.json".
  EXPECT_EQ(op->package->sceneNames(), std::vector<std::string>{"x"});
  EXPECT_TRUE(world().sceneExists("x"));
  // The scene exists but does not count as built in, so callers can tell where it comes from.
  EXPECT_FALSE(world().sceneSources().builtIn("x"));

  world().loadScene("x");
  step();
  EXPECT_EQ(world().activeScene()->name(), "x");
  SceneObject* pic = world().findPath("Canvas/Pic");
  ASSERT_NE(pic, nullptr);
  auto* image = pic->getComponent<Image>();
  ASSERT_TRUE(image && image->sprite);
  EXPECT_EQ(image->sprite->rect, (Rect{0, 0, 8, 4}));
  auto* frame = world().findPath("Canvas/Frame")->getComponent<Image>();
  ASSERT_TRUE(frame && frame->sprite);  // built-in media is still reachable
  EXPECT_EQ(frame->sprite->rect.width, 3);

  // Unloading takes away the scene names and the package list, not the objects made from them. The
  // image goes on holding its sprite and texture.
  world().packages().unloadAll();
  EXPECT_FALSE(world().sceneExists("x"));
  EXPECT_TRUE(world().packages().loaded().empty());
  EXPECT_TRUE(image->sprite);  // live objects keep their media
  EXPECT_EQ(image->sprite->texture->width(), 8);
  // Loading a scene that is gone logs an error and leaves the current one in place. Comparing the
  // pointer shows that the objects are the same ones and were not built again.
  world().loadScene("x");
  step();
  EXPECT_EQ(world().activeScene()->name(), "x");
  EXPECT_EQ(world().findPath("Canvas/Pic"), pic);
  EXPECT_TRUE(log_.contains("scene not found: x"));

  // Opened again after unloading.
  auto again = world().packages().openAsync(file);
  step();
  EXPECT_TRUE(again->isDone() && again->error().empty()) << again->error();
  EXPECT_TRUE(world().sceneExists("x"));
}

TEST_F(CorePackage, BadPackagesFail) {
  struct Case {
    std::string name;
    // Builds the bad file and returns its path. The lambdas capture nothing, so the fixture is
    // passed in for its folder and writePackage().
    std::function<std::string(CorePackage&)> make;
  };
  const std::vector<Case> cases = {
      {"missing file", [](CorePackage& t) { return (t.data_ / "none.tesmo").string(); }},
      {"not a zip",
       [](CorePackage& t) {
         auto p = t.data_ / "junk.tesmo";
         files::writeAtomic(p, std::string_view("junk"));
         return p.string();
       }},
      {"no scene",
       [](CorePackage& t) {
         // A valid zip holding only media is still refused: a package needs at least one scene.
         return t.writePackage("empty.tesmo", {{"media/pic.png", pngBytes(2, 2)}});
       }},
      {"bad scene json",
       [](CorePackage& t) {
         // The name is right but the JSON breaks off. The open itself fails, rather than a later
         // loadScene("y").
         return t.writePackage("bad.tesmo", {{"y.scene.json", bytesOf("{oops")}});
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each failure arrives through the operation after a frame: done, with an error text and no
    // package.
    auto op = world().packages().openAsync(c.make(*this));
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
    EXPECT_FALSE(op->package);
  }
  // Checked after all the cases, so a failed open may leave neither a package nor a scene name
  // behind.
  EXPECT_TRUE(world().packages().loaded().empty());
  EXPECT_FALSE(world().sceneExists("y"));
}

}  // namespace
}  // namespace engine::test
