// Keyboard typing into the focused input field: text, backspace over whole characters, Enter.
#include "engine/EngineTypes.h"
#include "engine/core/WorldFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"

namespace engine::test {

class InputTypingTest : public WorldFixture {};

TEST_F(InputTypingTest, FocusedFieldTakesTheTyping) {
  auto* obj = world().createObject("field");
  auto* label = world().createObject("Text", obj)->addComponent<Text>();
  auto* field = obj->addComponent<InputField>();
  field->textComponent = label;
  std::vector<std::string> ended;
  field->onEndEdit.addListener([&](const Value& v) { ended.push_back(std::get<std::string>(v)); });
  step(2);

  world().input().addText("139");  // not focused: ignored
  step(1);
  EXPECT_EQ(field->text, "");

  field->activateInputField();
  world().input().addText("13");
  world().input().addText("9拼");
  step(1);
  EXPECT_EQ(field->text, "139拼");
  EXPECT_EQ(label->text, "139拼");
  world().input().addBackspace();  // the whole hanzi goes
  step(1);
  EXPECT_EQ(field->text, "139");
  world().input().addBackspace();
  world().input().addBackspace();
  world().input().addBackspace();
  world().input().addBackspace();  // more than there is
  step(1);
  EXPECT_EQ(field->text, "");
  world().input().addText("8");
  world().input().addSubmit();
  step(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"8"});
}

}  // namespace engine::test
