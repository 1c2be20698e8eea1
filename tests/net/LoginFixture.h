/*
 * Points both the game server and the resource address at one TestServer, so requests to either
 * can be counted. A test sets its replies first, then boots, drives the login panel or the host
 * callbacks, and reads the outcome from the store, labels and toasts. The server is a member of
 * the fixture, so its request counts carry on when a test runs TearDown and SetUp again.
 */
#pragma once
// The app booted against a loopback server that answers sign-in requests, with helpers to read
// toasts (requests are waited for with AppFixture::settleUntil).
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
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto& c : host_->calls())
      if (c.method == "showAndroidToast" && !c.args.empty()) out.push_back(c.args[0]);
    return out;
  }
  // Compares only the start of each toast, so a name or reason after the prefix may vary.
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
  // Empty keeps the default build; tests that set it run TearDown and SetUp before booting.
  std::optional<int> buildType;
};

}  // namespace pinyin::test
