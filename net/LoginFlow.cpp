/*
 * Holds the steps that follow a successful sign-in, plus small helpers for reading replies and
 * masking identifiers. The caller stores the identity and calls complete separately, since
 * complete neither writes nor checks the stored keys.
 */
#include "net/LoginFlow.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "frame/frameHooks.h"
#include "frame/loadingMain.h"
#include "net/mySdk.h"

namespace pinyin::login {

bool store(engine::KeyValueStore& store, const Identity& who, bool withHead) {
  if (who.id.empty() || who.openid.empty()) {
    engine::Log::warning("用户数据缺少id或openid，不保存");
    return false;
  }
  std::vector<std::pair<std::string, std::string>> keys = {{"u_id", who.id}, {"u_name", who.name}};
  // Without the head flag this key is left out of the write altogether, rather than written as
  // empty.
  if (withHead) keys.emplace_back("u_weixinheadimgurl", who.headUrl);
  keys.emplace_back("openid", who.openid);
  if (store.setStrings(keys)) return true;
  engine::Log::error("用户数据保存失败");
  return false;
}

bool store(engine::World& world, const Identity& who, bool withHead) { return store(world.store(), who, withHead); }

void complete(engine::World& world, const std::string& name) {
  // The hook is optional and runs before the map starts loading.
  if (frameHooks::signedIn) frameHooks::signedIn(world);
  toast("登录成功，欢迎" + name);
  if (auto* l = loadingMain::instance.get()) l->loadScenseSyncByName("pinyin_map", "加载中...", true, "");
}

std::optional<std::string> textMember(const nlohmann::json& j, const char* name) {
  if (!j.is_object()) return std::nullopt;
  auto it = j.find(name);
  if (it == j.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return it->dump();
  if (it->is_number()) return it->dump();
  // Null, booleans, arrays and objects give none, whereas the reader in UserRecord turns null into
  // empty text.
  return std::nullopt;
}

std::string masked(const std::string& text) {
  // Counts bytes: 11 digits keep 2 at each end, and text shorter than 4 bytes shows only the
  // stars.
  size_t keep = text.size() / 4;
  return text.substr(0, keep) + "****" + text.substr(text.size() - keep);
}

std::string openidTail(const std::string& openid) {
  // Six characters keep 3 and eight or more keep 4; an empty or one-character openid shows only
  // the stars.
  size_t keep = std::min<size_t>(4, openid.size() / 2);
  return "****" + openid.substr(openid.size() - keep);
}

void toast(const std::string& text) {
  // Without a live mySdk the message is dropped.
  if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast(text);
}

}  // namespace pinyin::login
