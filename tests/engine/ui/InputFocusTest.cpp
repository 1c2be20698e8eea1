// The focus of the real sign-in and play-time panels under the pointer: clicking another field
// moves the typing there and ends the edit of the first; pressing a button ends the edit before
// the button's click runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

struct Panel {
  test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  SceneObject* root = nullptr;
  std::vector<std::string> events;  // "end PATH TEXT" and "click PATH", in order

  // Instantiates a template with the given objects shown (and the others as authored).
  Panel(const std::string& templatePath, const std::vector<std::string>& show,
        const std::vector<std::string>& hide = {}) {
    registerEngineTypes(world.registry());
    world.events().setRaycaster(uiRaycaster());
    auto t = world.resources().load<Template>(templatePath);
    EXPECT_TRUE(t) << templatePath;
    if (!t) return;
    root = world.instantiate(*t);
    for (const auto& p : show)
      for (SceneObject* o = root->find(p); o && o != root; o = o->parent()) o->setActive(true);
    for (const auto& p : hide)
      if (SceneObject* o = root->find(p)) o->setActive(false);
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 64);
  }
  void listen(const std::string& path) {
    SceneObject* o = root->find(path);
    ASSERT_TRUE(o) << path;
    if (auto* f = o->getComponent<InputField>())
      f->onEndEdit.addListener(
          [this, path](const Value& v) { events.push_back("end " + path + " " + std::get<std::string>(v)); });
    if (auto* b = o->getComponent<Button>())
      b->onClick.addListener([this, path] { events.push_back("click " + path); });
  }
  // A mouse click at the centre of where the object is drawn.
  void click(const std::string& path) {
    SceneObject* o = root->find(path);
    ASSERT_TRUE(o) << path;
    for (const UiDrawItem& item : collectUiDrawList(world))
      if (&item.graphic->object() == o) {
        Vec2 mid = (item.corners[0] + item.corners[2]) * 0.5f;
        world.input().setPointer(mid, true);
        world.input().setPointer(mid, false);
        step(2);
        return;
      }
    FAIL() << path << " is not drawn";
  }
  void type(const std::string& text) {
    world.input().addText(text);
    step();
  }
  std::string text(const std::string& path) { return root->find(path)->getComponent<InputField>()->text; }
};

TEST(InputFocus, ClickingAnotherFieldMovesTheTyping) {
  const std::string phone = "Panel/phone/Input_phone", code = "Panel/phone/Input_info";
  Panel p("framwork/perfab/login_weixin", {phone, code}, {"Panel/weixin"});
  p.listen(phone);
  p.listen(code);
  p.click(phone);
  p.type("13912345670");
  p.click(code);
  p.type("0246");
  EXPECT_EQ(p.text(phone), "13912345670");
  EXPECT_EQ(p.text(code), "0246");
  EXPECT_EQ(p.events, std::vector<std::string>{"end " + phone + " 13912345670"});
  EXPECT_EQ(p.world.events().selected(), p.root->find(code));

  // Back to the first field: the second ends its edit, typing goes on where it was.
  p.click(phone);
  p.type("1");
  EXPECT_EQ(p.text(phone), "139123456701");
  EXPECT_EQ(p.text(code), "0246");
  EXPECT_EQ(p.events.back(), "end " + code + " 0246");
}

TEST(InputFocus, PressingAButtonEndsTheEditBeforeItsClick) {
  struct Case {
    const char* name;
    std::string templatePath, field, button;
    std::vector<std::string> show, hide;
  };
  const std::vector<Case> cases = {
      {"play-time minutes and confirm",
       "framwork/perfab/setting",
       "Panel/settime/box/minutes",
       "Panel/settime/box/confirm",
       {"Panel/settime/box/minutes"},
       {"Panel/jzyz"}},
      {"phone number and get-code",
       "framwork/perfab/login_weixin",
       "Panel/phone/Input_phone",
       "Panel/phone/input_info_Button",
       {"Panel/phone/Input_phone"},
       {"Panel/weixin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p(c.templatePath, c.show, c.hide);
    p.listen(c.field);
    p.listen(c.button);
    p.click(c.field);
    p.type("1");
    EXPECT_TRUE(p.events.empty()) << "the edit runs until something else is pressed";
    p.click(c.button);
    EXPECT_EQ(p.events, (std::vector<std::string>{"end " + c.field + " 1", "click " + c.button}));
    EXPECT_FALSE(p.root->find(c.field)->getComponent<InputField>()->isFocused());
    p.type("2");
    EXPECT_EQ(p.text(c.field), "1") << "typing after the press goes nowhere";
  }
}

}  // namespace
}  // namespace engine
