#pragma once
// The app booted against a loopback server that answers sign-in requests, with helpers to read
// toasts and to let requests finish.
#include <chrono>
#include <thread>

#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Controls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "net/wxAgree.h"
#include "support/AppFixture.h"
#include "support/TestServer.h"

namespace pinyin::test {

class LoginFixture : public AppFixture {
 protected:
  void configure(AppOptions& o) override {
    o.server = server.base();
    o.resources = server.base() + "/res/";
    if (buildType) o.buildType = *buildType;
  }
  void bootApp() {
    boot();
    step(4);
  }
  // Steps frames (giving the loopback server real time) until done() or about 2 s of frames.
  template <typename F>
  bool settleUntil(F done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void settle(int frames = 60) {
    settleUntil([] { return false; }, frames);
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty()) out.push_back(c.args[0]);
    return out;
  }
  bool toasted(const std::string& prefix) {
    for (auto& t : toasts())
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }
  size_t requests(const std::string& path) { return server.count(path); }
  std::string stored(const char* key) { return world().store().getString(key); }
  wxAgree& panel() { return *wxAgree::instance; }
  void agree(bool on) { panel().userToogle->setIsOn(on); }
  void type(const std::string& field, const std::string& text) {
    auto* f = find(field)->getComponent<engine::InputField>();
    f->setText(text);
  }
  std::string label(const std::string& path) { return find(path)->getComponent<engine::Text>()->text; }

  TestServer server;
  std::optional<int> buildType;
};

}  // namespace pinyin::test
