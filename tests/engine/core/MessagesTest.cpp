// Messages by name, persistent calls on buttons, and direct pointer delivery.
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

// Calls component methods by name, through sendMessage and through the persistent calls of a
// button, and checks which button a pointer press and release will click. The small receiver
// classes write a line with their argument to the shared journal, so a test can compare both the
// calls and their order. The fixture registers the methods under the names used in messages and
// scene JSON. Tests clear the journal just before the action they check, so that earlier lines
// don't mix in.
class Ear : public Component {
 public:
  void ping() { note("Ear.ping"); }
  void say(std::string s) { note("Ear.say:" + s); }
  void count(int n) { note("Ear.count:" + std::to_string(n)); }
};

// Shares the name say with Ear but takes no argument, so one message must reach both, with the
// text dropped here.
class Mouth : public Component {
 public:
  void say() { note("Mouth.say"); }
};

// Receives persistent calls with every kind of fixed argument.
class Sink : public Component {
 public:
  void none() { note("none"); }
  void flag(bool b) { note(std::string("bool:") + (b ? "true" : "false")); }
  void number(int n) { note("int:" + std::to_string(n)); }
  // std::to_string prints six decimals, so 2.5 is noted as float:2.500000. A whole JSON number
  // such as 3 is accepted as well.
  void amount(float f) { note("float:" + std::to_string(f)); }
  void says(std::string s) { note("string:" + s); }
  void points(SceneObject* o) { note("object:" + (o ? o->path() : std::string("null"))); }
  // Takes the base asset type and does the cast itself. The 6 by 3 picture is noted as its name
  // and whole width, asset:pic 6.
  void shows(AssetPtr a) {
    auto sprite = std::dynamic_pointer_cast<Sprite>(a);
    note("asset:" + (sprite ? sprite->name + " " + std::to_string(static_cast<int>(sprite->rect.width)) : "null"));
  }
  // Typed asset parameters, a return value, a double and a defaulted parameter.
  void pictures(std::shared_ptr<Sprite> s) { note("sprite:" + (s ? s->name : std::string("null"))); }
  // Called in the test with a picture. An asset of the wrong type arrives as null, and the method
  // still runs.
  void hears(std::shared_ptr<AudioClip> c) { note(std::string("clip:") + (c ? "clip" : "null")); }
  // Returns a reference to show that a method with a result can be registered and called, with the
  // result ignored.
  Sink& chains() {
    note("chains");
    return *this;
  }
  int counts(int n) {
    note("counts:" + std::to_string(n));
    return n;
  }
  void seeks(double t) { note("double:" + std::to_string(t)); }
  // Default arguments are not part of a member pointer's type, so the registration has to supply
  // loud itself. It passes false, which is why the test expects quiet and not the default loud.
  void marks(std::string s, bool loud = true) { note("mark:" + s + (loud ? " loud" : " quiet")); }
};

// Has a method with the same name as one on Sink, so a call must name the component test.Other to
// reach it.
class Other : public Component {
 public:
  void none() { note("other none"); }
};

class CoreMessages : public WorldFixture {
 protected:
  CoreMessages() {
    auto& r = world().registry();
    r.add<Ear>("test.Ear").method("ping", &Ear::ping).method("say", &Ear::say).method("count", &Ear::count);
    r.add<Mouth>("test.Mouth").method("say", &Mouth::say);
    r.add<Sink>("test.Sink")
        .method("none", &Sink::none)
        .method("flag", &Sink::flag)
        .method("number", &Sink::number)
        .method("amount", &Sink::amount)
        .method("says", &Sink::says)
        .method("points", &Sink::points)
        .method("shows", &Sink::shows)
        .method("pictures", &Sink::pictures)
        .method("hears", &Sink::hears)
        .method("chains", &Sink::chains)
        .method("counts", &Sink::counts)
        .method("seeks", &Sink::seeks)
        .method("marks", &Sink::marks, false);
    r.add<Other>("test.Other").method("none", &Other::none);
  }
};

TEST_F(CoreMessages, SendMessageReachesEveryComponentWithTheMethod) {
  SceneObject* o = world().createObject("Talker");
  o->addComponent<Ear>();
  o->addComponent<Probe>();  // registered, without methods
  o->addComponent<Mouth>();
  struct Case {
    std::string method;
    // nullopt sends no argument at all. Ear::say still runs then, and notes nothing after its
    // colon.
    std::optional<std::string> arg;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"say", "ni hao", {"Ear.say:ni hao", "Mouth.say"}},
      {"say", std::nullopt, {"Ear.say:", "Mouth.say"}},
      {"ping", "ignored", {"Ear.ping"}},
      {"ping", std::nullopt, {"Ear.ping"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.arg.value_or("(none)"));
    journal().clear();
    // Returns true when at least one component has the method. Lines appear in the order the
    // components were added, Ear before Mouth.
    EXPECT_TRUE(world().sendMessage(*o, c.method, c.arg));
    EXPECT_EQ(journal(), c.expected);
  }
  // Must come before the failing send below, which logs this very text.
  EXPECT_FALSE(log_.contains("no receiver"));
  journal().clear();
  // With no receiver the call returns false and logs the method and the object's name.
  EXPECT_FALSE(world().sendMessage(*o, "shout", std::string("x")));
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(log_.contains("SendMessage shout has no receiver! (Talker)"));
}

TEST_F(CoreMessages, ButtonClickRunsPersistentCallsWithTheirFixedArguments) {
  writeAsset("ui/pic.png", pngBytes(6, 3));
  struct Case {
    nlohmann::json call;
    std::string expected;  // "" when the call does nothing
  };
  // A braced list of pairs that begin with strings becomes a JSON object, here one with the key
  // ref.
  auto target = nlohmann::json{{"ref", "Target"}};
  const std::vector<Case> cases = {
      {{{"target", target}, {"method", "none"}}, "none"},
      {{{"target", target}, {"method", "flag"}, {"arg", true}}, "bool:true"},
      {{{"target", target}, {"method", "flag"}, {"arg", false}}, "bool:false"},
      {{{"target", target}, {"method", "number"}, {"arg", 42}}, "int:42"},
      {{{"target", target}, {"method", "amount"}, {"arg", 2.5}}, "float:2.500000"},
      {{{"target", target}, {"method", "amount"}, {"arg", 3}}, "float:3.000000"},
      {{{"target", target}, {"method", "says"}, {"arg", "ba"}}, "string:ba"},
      {{{"target", target}, {"method", "points"}, {"arg", {{"ref", "Canvas/Btn/Label"}}}}, "object:Canvas/Btn/Label"},
      {{{"target", target}, {"method", "shows"}, {"arg", {{"asset", "ui/pic"}}}}, "asset:pic 6"},
      {{{"target", target}, {"method", "pictures"}, {"arg", {{"asset", "ui/pic"}}}}, "sprite:pic"},
      {{{"target", target}, {"method", "hears"}, {"arg", {{"asset", "ui/pic"}}}}, "clip:null"},
      {{{"target", target}, {"method", "chains"}}, "chains"},
      {{{"target", target}, {"method", "counts"}, {"arg", 5}}, "counts:5"},
      {{{"target", target}, {"method", "seeks"}, {"arg", 1.5}}, "double:1.500000"},
      {{{"target", target}, {"method", "marks"}, {"arg", "a"}}, "mark:a quiet"},
      {{{"target", target}, {"component", "test.Other"}, {"method", "none"}}, "other none"},
      {{{"target", {{"ref", "Nobody"}}}, {"method", "none"}}, ""},
      {{{"target", target}, {"method", "missing"}}, ""},
  };
  // All cases become calls of a single button, so one click runs them in order. Calls that do
  // nothing are added too but contribute no expected line, which shows that a failing call does
  // not stop the rest.
  nlohmann::json calls = nlohmann::json::array();
  std::vector<std::string> expected;
  for (auto& c : cases) {
    calls.push_back(c.call);
    if (!c.expected.empty()) expected.push_back(c.expected);
  }
  // Target carries both Sink and Other. The first call names no component and is expected to reach
  // only Sink's none.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Target"}, {"components", {{{"type", "test.Sink"}}, {{"type", "test.Other"}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Btn"},
            {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", calls}}}},
            {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "go"}}}}}}}}}}}}}};
  writeScene("buttons", scene);
  world().loadScene("buttons");
  step();
  SceneObject* label = world().findPath("Canvas/Btn/Label");
  ASSERT_NE(label, nullptr);
  auto* button = label->parent()->getComponent<Button>();
  ASSERT_NE(button, nullptr);
  // Calls with a missing target or method are kept on load. They fail, with a log line, only when
  // the button is clicked.
  ASSERT_EQ(button->onClick.calls.size(), cases.size());
  journal().clear();
  // The press lands on the label, a child of the button, and the click must find its way up to the
  // parent.
  world().events().pressObject(world(), *label, {10, 10});
  step();
  world().events().releaseObject(world(), label, {10, 10});
  EXPECT_EQ(journal(), expected);
  EXPECT_TRUE(log_.contains("persistent call none: target missing"));
  EXPECT_TRUE(log_.contains("persistent call missing: no such method on Target"));

  journal().clear();
  button->interactable = false;
  // click() respects interactable as well, so calling it directly does not get past a disabled
  // button.
  button->click();
  EXPECT_TRUE(journal().empty());
}

// The click goes to the nearest button at or above the pressed object, and only if the release
// leads to the same button. Inner sits within Outer, so a press on Icon must fire inner alone,
// while Plain belongs to Outer and Elsewhere to no button.
TEST_F(CoreMessages, PointerDeliveryClicksTheNearestHandlerUnlessDragged) {
  SceneObject* canvas = world().createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* outer = world().createObject("Outer", canvas);
  auto* outerButton = outer->addComponent<Button>();
  outer->addComponent<Image>();
  SceneObject* inner = world().createObject("Inner", outer);
  auto* innerButton = inner->addComponent<Button>();
  SceneObject* icon = world().createObject("Icon", inner);
  icon->addComponent<Image>();
  SceneObject* plain = world().createObject("Plain", outer);
  plain->addComponent<Image>();
  SceneObject* elsewhere = world().createObject("Elsewhere", canvas);
  elsewhere->addComponent<Image>();
  outerButton->onClick.addListener([] { note("outer"); });
  innerButton->onClick.addListener([] { note("inner"); });
  step();

  struct Case {
    std::string name;
    SceneObject* press;
    bool drag;
    SceneObject* release;
    bool innerInteractable;
    std::vector<std::string> expected;
  };
  // Releasing over Plain leads to Outer while the press led to Inner, so neither fires. A button
  // that is not interactable still takes the click: Outer does not get it instead.
  const std::vector<Case> cases = {
      {"child of a button", icon, false, icon, true, {"inner"}},
      {"child of the outer button", plain, false, plain, true, {"outer"}},
      {"the button itself", inner, false, icon, true, {"inner"}},
      {"dragged", icon, true, icon, true, {}},
      {"released elsewhere", icon, false, elsewhere, true, {}},
      {"released over another handler", icon, false, plain, true, {}},
      {"not interactable", icon, false, icon, false, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal().clear();
    // Set in every turn, because the same button serves all cases and would keep the value of the
    // one before.
    innerButton->interactable = c.innerInteractable;
    world().events().pressObject(world(), *c.press, {100, 100});
    // pressed() gives the object that was hit, not the button that handles it.
    EXPECT_EQ(world().events().pressed(), c.press);
    step();
    if (c.drag) {
      // Moves 40 units away and then back to the starting point. The release is where the press
      // was, yet no click may follow, so the drag must be remembered.
      world().events().dragTo(world(), c.press, {140, 100});
      step();
      world().events().dragTo(world(), c.release, {100, 100});
    }
    world().events().releaseObject(world(), c.release, {100, 100});
    step();
    EXPECT_EQ(journal(), c.expected);
    // The release clears the pressed object even when no click came of it.
    EXPECT_EQ(world().events().pressed(), nullptr);
  }
}

}  // namespace
}  // namespace engine::test
