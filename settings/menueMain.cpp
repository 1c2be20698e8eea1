/*
 * Looks up the dialogs beside the control centre and keeps references to them for its buttons, and
 * lets the return button close the settings panel.
 */
#include "settings/menueMain.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "settings/settingMain.h"

namespace pinyin::menue {

void main::awake() {
  instance = this;
  findParts();
}

void main::start() {
  instance = this;
  // Looked up again, which also finds siblings added since awake.
  findParts();
}

void main::findParts() {
  auto* parent = object().parent();
  if (!parent) {
    engine::Log::error("control centre without a parent");
    return;
  }
  settimeObj = parent->find("settime");
  jzyzObj = parent->find("jzyz");
  top = parent->find("top");
  hei = parent->find("hei");
  linkOurPanel = parent->find("contact_tanchu");
}

void closeSetting::closeui() {
  if (auto* s = settingMain::instance.get()) s->closeSetting();
}

}  // namespace pinyin::menue
