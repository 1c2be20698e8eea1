#pragma once
// The settings centre's "login" and "out" buttons.
#include "engine/core/Component.h"

namespace pinyin {

class loginBtn : public engine::Component {
 public:
  // Wipes the store and the player record, opens the login panel, closes the settings.
  void wxLogin();
  // Wipes the store and the player record, closes the settings and returns to "Welcome".
  void logout();

 private:
  void wipe();
  void tellSettings(const char* method);
};

}  // namespace pinyin
