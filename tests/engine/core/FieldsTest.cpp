// Component fields read from scene files, and instantiate of templates and live objects.
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

// Checks how JSON values in scenes and templates become typed component fields, and how copies of
// templates and live objects get their references. Fields holds a member for each kind of value,
// and the fixture registers the members under string keys, because the loader matches JSON keys
// through the world's registry. The fixture also writes one picture and one sound, loaded later as
// pics/a and snd/c. Tests build objects from a scene or with instantiate, then compare fields and
// references by pointer. A loadScene is followed by a step before its objects are looked up.
class Fields : public Component {
 public:
  bool b = false;
  int i = 0;
  float f = 0;
  // Starts at -1 so that a failed read can be told from a read of zero: the scene gives this field
  // a string, and -1 must survive.
  float f2 = -1;
  std::string s;
  Vec2 v;
  Color c{0, 0, 0, 0};
  // Same type as c, but the scene writes it as a hex string instead of a list of four numbers.
  Color hex{0, 0, 0, 0};
  Ref<SceneObject> obj;
  Ref<Probe> probe;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<AudioClip> clip;
  // Named in the scene with a path that has no file, so it must stay null while the fields around
  // it load.
  std::shared_ptr<Sprite> missing;
  std::vector<int> ints;
  std::vector<std::string> words;
  std::vector<Ref<SceneObject>> objs;
  std::vector<Ref<Probe>> probes;
};

// Registration and asset writing sit in the constructor so that both are done before a test body
// loads a scene or template that names them.
class CoreFields : public WorldFixture {
 protected:
  CoreFields() {
    // The type name and keys must match the JSON in the tests. Log messages join the two, as in
    // test.Fields.f2.
    world()
        .registry()
        .add<Fields>("test.Fields")
        .field("b", &Fields::b)
        .field("i", &Fields::i)
        .field("f", &Fields::f)
        .field("f2", &Fields::f2)
        .field("s", &Fields::s)
        .field("v", &Fields::v)
        .field("c", &Fields::c)
        .field("hex", &Fields::hex)
        .field("obj", &Fields::obj)
        .field("probe", &Fields::probe)
        .field("sprite", &Fields::sprite)
        .field("clip", &Fields::clip)
        .field("missing", &Fields::missing)
        .field("ints", &Fields::ints)
        .field("words", &Fields::words)
        .field("objs", &Fields::objs)
        .field("probes", &Fields::probes);
    // Loaded without its extension as pics/a. Its 4 by 2 pixels give the sprite rect expected
    // below.
    writeAsset("pics/a.png", pngBytes(4, 2));
    // 4000 / 8000 gives the clip length of 0.5 seconds expected below.
    writeAsset("snd/c.wav", wavBytes(8000, 4000));
  }
};

using CoreInstantiate = CoreFields;

// Holder stands before Other in the file, so its references name objects listed later. They can
// only resolve once the whole scene has been built.
TEST_F(CoreFields, SceneFileValuesOfEveryKind) {
  // References come in two forms: a path from the root, such as Other/Kid, and # with an id, so #o
  // means the object whose id is o. Nowhere matches neither and tests the failure case.
  writeScene("fields", nlohmann::json::parse(R"({"objects": [
    {"name": "Holder", "components": [{"type": "test.Fields",
      "b": true, "i": 7, "f": 0.25, "s": "ba", "v": [1.5, -2], "c": [1, 0.5, 0, 0.25],
      "hex": "#FF000080", "obj": {"ref": "Other/Kid"}, "probe": {"ref": "#o"},
      "sprite": "pics/a", "clip": "snd/c", "missing": "pics/none",
      "ints": [1, 2, 3], "words": ["a", "o"],
      "objs": [{"ref": "Other"}, {"ref": "#o"}, {"ref": "Nowhere"}], "probes": [{"ref": "Other/Kid"}],
      "f2": "not a number", "unknown": 1}]},
    {"name": "Other", "id": "o", "components": [{"type": "test.Probe", "tag": "other"}],
     "children": [{"name": "Kid", "components": [{"type": "test.Probe", "tag": "kid", "value": 4}]}]}
  ]})"));
  world().loadScene("fields");
  step();
  SceneObject* holder = world().findObject("Holder");
  ASSERT_NE(holder, nullptr);
  auto* f = holder->getComponent<Fields>();
  ASSERT_NE(f, nullptr);
  SceneObject* other = world().findObject("Other");
  SceneObject* kid = world().findPath("Other/Kid");
  ASSERT_TRUE(other && kid);

  EXPECT_TRUE(f->b);
  EXPECT_EQ(f->i, 7);
  EXPECT_FLOAT_EQ(f->f, 0.25f);
  EXPECT_EQ(f->s, "ba");
  EXPECT_EQ(f->v, Vec2(1.5f, -2));
  EXPECT_EQ(f->c, (Color{1, 0.5f, 0, 0.25f}));
  // Two hex digits per channel, alpha last: FF is 255 / 255 = 1, 00 is 0, and 80 is 128, so alpha
  // is 128 / 255, about 0.502.
  EXPECT_EQ(f->hex, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(f->obj.get(), kid);
  // The reference names an object, but the field is typed to a component, so it resolves to the
  // Probe on that object.
  EXPECT_EQ(f->probe.get(), other->getComponent<Probe>());
  ASSERT_TRUE(f->sprite);
  EXPECT_EQ(f->sprite->rect, (Rect{0, 0, 4, 2}));
  ASSERT_TRUE(f->clip);
  EXPECT_DOUBLE_EQ(f->clip->length, 0.5);
  EXPECT_FALSE(f->missing);
  EXPECT_EQ(f->ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f->words, (std::vector<std::string>{"a", "o"}));
  // An entry that can't be resolved keeps its place as null, so the list still has three elements
  // and its indexes match the file.
  ASSERT_EQ(f->objs.size(), 3u);
  EXPECT_EQ(f->objs[0].get(), other);
  EXPECT_EQ(f->objs[1].get(), other);
  EXPECT_EQ(f->objs[2].get(), nullptr);
  ASSERT_EQ(f->probes.size(), 1u);
  EXPECT_EQ(f->probes[0].get(), kid->getComponent<Probe>());
  EXPECT_EQ(kid->getComponent<Probe>()->tag, "kid");
  EXPECT_EQ(kid->getComponent<Probe>()->value, 4);
  // A bad or unknown value is logged and leaves the rest loaded.
  EXPECT_FLOAT_EQ(f->f2, -1);
  EXPECT_TRUE(log_.contains("test.Fields.f2"));
  EXPECT_TRUE(log_.contains("unknown field test.Fields.unknown"));
  EXPECT_TRUE(log_.contains("reference not found: Nowhere"));
  EXPECT_TRUE(log_.contains("asset not found: pics/none"));
}

// References in a template are read relative to the copy's root, so Face means the child of that
// copy. A reference shared between copies would fail the loop for one of them.
TEST_F(CoreInstantiate, TemplateReferencesPointIntoEachCopy) {
  writeAsset("prefabs/card.json", R"({
    "name": "Card",
    "components": [{"type": "test.Fields", "obj": {"ref": "Face"}, "probe": {"ref": "Face"},
                    "objs": [{"ref": ""}, {"ref": "Face/Spot"}]}],
    "children": [{"name": "Face", "components": [{"type": "test.Probe", "tag": "face"}],
                  "children": [{"name": "Spot"}]}]
  })");
  auto t = world().resources().load<Template>("prefabs/card");
  ASSERT_TRUE(t);
  SceneObject* shelf = world().createObject("Shelf");
  SceneObject* first = world().instantiate(*t, shelf);
  // Without a parent the copy becomes a root of the active scene.
  SceneObject* second = world().instantiate(*t);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->parent(), shelf);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(second->scene(), world().activeScene());
  for (SceneObject* o : {first, second}) {
    SCOPED_TRACE(o->path());
    // Only the root of a copy gets the (Clone) suffix. The children keep their names, which lets
    // paths such as Face/Spot still match.
    EXPECT_EQ(o->name(), "Card(Clone)");
    auto* f = o->getComponent<Fields>();
    ASSERT_NE(f, nullptr);
    SceneObject* face = o->find("Face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name(), "Face");
    EXPECT_EQ(f->obj.get(), face);
    EXPECT_EQ(f->probe.get(), face->getComponent<Probe>());
    ASSERT_EQ(f->objs.size(), 2u);
    EXPECT_EQ(f->objs[0].get(), o);
    EXPECT_EQ(f->objs[1].get(), o->find("Face/Spot"));
  }
  EXPECT_NE(first->find("Face"), second->find("Face"));

  // A scene node naming a template builds it in place; the node's own keys apply on top.
  writeScene("deck", nlohmann::json::parse(R"({"objects": [
    {"template": "prefabs/card", "name": "Deck", "transform": {"position": [1, 2, 0]}}]})"));
  world().loadScene("deck");
  step();
  // The node's own name replaces Card, and no (Clone) suffix is added, so a lookup by the plain
  // name finds it.
  SceneObject* deck = world().findObject("Deck");
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->transform().localPosition(), Vec3(1, 2, 0));
  auto* f = deck->getComponent<Fields>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->obj.get(), deck->find("Face"));
  ASSERT_EQ(f->objs.size(), 2u);
  EXPECT_EQ(f->objs[0].get(), deck);
}

// References to objects inside the copied subtree move to their counterparts in the copy, while
// those pointing outside keep their target.
TEST_F(CoreInstantiate, LiveObjectCopyRemapsInsideAndKeepsOutside) {
  SceneObject* outside = world().createObject("Outside");
  SceneObject* orig = world().createObject("Orig");
  orig->transform().setLocalPosition({3, 4, 0});
  SceneObject* kid = world().createObject("Kid", orig);
  Probe* kidProbe = kid->addComponent<Probe>("kid");
  kidProbe->value = 3;
  SceneObject* hidden = world().createObject("Hidden", orig);
  // Hidden is inactive so that the test can see the flag itself carried over to the copy.
  hidden->setActive(false);
  auto* f = orig->addComponent<Fields>();
  f->i = 9;
  f->s = "copied";
  f->obj.reset(kid);
  f->probe.reset(kidProbe);
  // One entry for each case in order: a child, an object outside the subtree, and the root being
  // copied.
  f->objs = {Ref<SceneObject>(kid), Ref<SceneObject>(outside), Ref<SceneObject>(orig)};
  f->sprite = world().resources().load<Sprite>("pics/a");
  auto* button = orig->addComponent<Button>();
  // The two calls mirror each other, inside target with outside argument and the reverse, so
  // target and argument must each be remapped on their own.
  button->onClick.calls.push_back({Ref<SceneObject>(kid), "", "points", Value(Ref<SceneObject>(outside)), false});
  button->onClick.calls.push_back({Ref<SceneObject>(outside), "", "points", Value(Ref<SceneObject>(kid)), false});
  step();

  SceneObject* shelf = world().createObject("Shelf");
  SceneObject* copy = world().instantiate(*orig, shelf);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Orig(Clone)");
  EXPECT_EQ(copy->parent(), shelf);
  EXPECT_EQ(copy->transform().localPosition(), Vec3(3, 4, 0));
  SceneObject* copyKid = copy->find("Kid");
  ASSERT_NE(copyKid, nullptr);
  EXPECT_NE(copyKid, kid);
  EXPECT_EQ(copyKid->name(), "Kid");
  ASSERT_NE(copy->find("Hidden"), nullptr);
  EXPECT_FALSE(copy->find("Hidden")->activeSelf());
  EXPECT_EQ(copyKid->getComponent<Probe>()->tag, "kid");
  EXPECT_EQ(noted("kid.awake"), 2u);  // the copy awoke with its copied fields
  // Probe notes its hooks under its tag. With two kid.awake lines and none under probe, the tag
  // was in place before the copy's awake ran.
  EXPECT_EQ(noted("probe.awake"), 0u);
  EXPECT_EQ(copyKid->getComponent<Probe>()->value, 3);

  auto* cf = copy->getComponent<Fields>();
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(cf->i, 9);
  EXPECT_EQ(cf->s, "copied");
  EXPECT_EQ(cf->obj.get(), copyKid);
  EXPECT_EQ(cf->probe.get(), copyKid->getComponent<Probe>());
  ASSERT_EQ(cf->objs.size(), 3u);
  EXPECT_EQ(cf->objs[0].get(), copyKid);
  EXPECT_EQ(cf->objs[1].get(), outside);
  EXPECT_EQ(cf->objs[2].get(), copy);
  // Assets are shared, not cloned: both fields hold the same Sprite pointer.
  EXPECT_EQ(cf->sprite, f->sprite);
  auto* cb = copy->getComponent<Button>();
  ASSERT_NE(cb, nullptr);
  ASSERT_EQ(cb->onClick.calls.size(), 2u);
  EXPECT_EQ(cb->onClick.calls[0].target.get(), copyKid);
  // The argument is a variant, and std::get throws if it does not hold an object reference, so
  // this also checks that the kind of value was kept.
  EXPECT_EQ(std::get<Ref<SceneObject>>(cb->onClick.calls[0].arg).get(), outside);
  EXPECT_EQ(cb->onClick.calls[1].target.get(), outside);
  EXPECT_EQ(std::get<Ref<SceneObject>>(cb->onClick.calls[1].arg).get(), copyKid);
  // The original is untouched.
  EXPECT_EQ(f->obj.get(), kid);
  EXPECT_EQ(button->onClick.calls[0].target.get(), kid);
}

}  // namespace
}  // namespace engine::test
