/*
 * Shows the sign-out question and acts on the answer: confirming clears the learning log if the
 * toggle is on, hides the question, then passes the sign-out itself to the button object as a
 * "logout" message.
 */
#include "settings/signOutAsk.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Controls.h"
#include "progress/LearningLog.h"

namespace pinyin {

namespace {
engine::Toggle* clearChoice(engine::SceneObject& ask) {
  engine::SceneObject* o = ask.find("box/clear");
  return o ? o->getComponent<engine::Toggle>() : nullptr;
}
}  // namespace

void signOutAsk::openAsk() {
  if (auto* t = clearChoice(object())) t->setIsOn(false);
  object().setActive(true);
}

void signOutAsk::cancelAsk() { object().setActive(false); }

void signOutAsk::confirmSignOut() {
  auto* t = clearChoice(object());
  // A missing toggle counts as off, so the figures are kept.
  if (t && t->isOn) LearningLog::of(world()).clear();
  object().setActive(false);
  if (auto* out = outButton.get())
    world().sendMessage(*out, "logout");
  else
    engine::Log::error("sign-out button missing");
}

}  // namespace pinyin
