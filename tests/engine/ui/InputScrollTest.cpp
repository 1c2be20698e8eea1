// The input field (text mirrored into its label, placeholder, end of edit) and the scroll view
// (offset kept in range, rows outside the viewport hidden).
#include "engine/core/WorldFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"

namespace engine::test {

using UiInputScroll = WorldFixture;

// Drives the field through its own methods, without pointer or keyboard, and collects both events
// in lists so that their number and text can be compared at the end.
TEST_F(UiInputScroll, InputFieldMirrorsItsTextAndReportsTheEdit) {
  writeScene("form", nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Field", "rect": {"size": [400, 100]}, "components": [{"type": "Image"}, {"type": "InputField"}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]},
                    {"name": "Placeholder", "components": [{"type": "Text", "text": "请输入"}]}]}]}
  ]})"));
  world().loadScene("form");
  step();
  SceneObject* o = world().findPath("Canvas/Field");
  auto* field = o->getComponent<InputField>();
  std::vector<std::string> changes, ends;
  field->onValueChanged.addListener([&](const Value& v) { changes.push_back(std::get<std::string>(v)); });
  field->onEndEdit.addListener([&](const Value& v) { ends.push_back(std::get<std::string>(v)); });
  EXPECT_TRUE(o->find("Placeholder")->activeSelf());

  field->activateInputField();
  // Activating the field also selects its object in the event system; ending the edit must clear
  // that selection again.
  EXPECT_EQ(world().events().selected(), o);
  field->setText("139");
  field->setText("139");  // no change, no event
  EXPECT_EQ(o->find("Text")->getComponent<Text>()->text, "139");
  EXPECT_FALSE(o->find("Placeholder")->activeSelf());
  field->deactivateInputField();
  field->deactivateInputField();  // no edit running
  EXPECT_EQ(changes, std::vector<std::string>{"139"});
  EXPECT_EQ(ends, std::vector<std::string>{"139"});
  EXPECT_EQ(world().events().selected(), nullptr);

  // Passing false changes the text without raising onValueChanged, so the list keeps its single
  // entry, yet the placeholder still has to come back for the empty text.
  field->setText("", false);
  EXPECT_TRUE(o->find("Placeholder")->activeSelf());
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(UiInputScroll, ScrollViewClampsAndHidesRowsOutside) {
  // A 300-high viewport over five 100-high rows stacked from the top.
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "list", "rect": {"size": [400, 300]}, "components": [{"type": "ScrollView"}], "children": [
        {"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
          {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 500]},
           "children": []}]}]}]}
  ]})");
  // A reference into the scene, down through Canvas, list and Viewport to Content's children, so
  // rows pushed here end up in the file written below.
  auto& rows = scene["objects"][0]["children"][0]["children"][0]["children"][0]["children"];
  // Rows hang from Content's top edge by their own top edge. Row 3 sits at -300 and covers 300 to
  // 400 below the top.
  for (int i = 0; i < 5; ++i)
    rows.push_back({{"name", "row" + std::to_string(i)},
                    {"rect",
                     {{"anchorMin", {0.5, 1}},
                      {"anchorMax", {0.5, 1}},
                      {"pivot", {0.5, 1}},
                      {"position", {0, -100 * i}},
                      {"size", {400, 100}}}}});
  writeScene("list", scene);
  world().loadScene("list");
  step(2);
  auto* view = world().findPath("Canvas/list")->getComponent<ScrollView>();
  SceneObject* content = world().findPath("Canvas/list/Viewport/Content");
  // One digit per row from the top, 1 for active, so "01110" means the first and last rows are
  // hidden.
  auto shown = [&] {
    std::string s;
    for (auto& r : content->children()) s += r->activeSelf() ? '1' : '0';
    return s;
  };
  // Content of 500 less the viewport's 300 leaves 200 to scroll.
  EXPECT_FLOAT_EQ(view->maxOffset(), 200);
  EXPECT_EQ(shown(), "11100");
  // The viewport now covers 100 to 400. Row 0 ends exactly at 100 and row 4 starts exactly at 400,
  // so a row that only touches the edge counts as outside.
  view->setOffset(100);
  EXPECT_EQ(shown(), "01110");
  // Too large an offset is cut to 200, which shows 200 to 500, the last three rows. A negative one
  // goes back to 0.
  view->setOffset(1000);
  EXPECT_FLOAT_EQ(view->offset(), 200);
  EXPECT_EQ(shown(), "00111");
  view->setOffset(-50);
  EXPECT_FLOAT_EQ(view->offset(), 0);
  EXPECT_EQ(shown(), "11100");
}

}  // namespace engine::test
