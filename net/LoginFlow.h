#pragma once
// What every sign-in shares: storing the identity, the completion (record download, map tips,
// welcome toast, the map) and masking identifiers for log lines.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace pinyin::login {

// The identity keys of a sign-in; empty members are written as empty.
struct Identity {
  std::string id, openid, name, headUrl;
};

// Writes "u_id", "u_name", "u_weixinheadimgurl" (when withHead) and "openid" in one store
// transaction, so a crash leaves all of them or none. Refuses (and writes nothing) when the id or
// the openid is empty.
bool store(engine::KeyValueStore& store, const Identity& who, bool withHead);
bool store(engine::World& world, const Identity& who, bool withHead);

// After a sign-in: the default record, then this player's record from the server, the map's tips when on the map, the
// toast "登录成功，欢迎" + name, then the map through the loading screen.
void complete(engine::World& world, const std::string& name);

// A member as text (numbers through their decimal text); none when absent or not a scalar.
std::optional<std::string> textMember(const nlohmann::json& object, const char* name);

// Shows only a quarter of the text at each end ("13****78"); for codes, openids and numbers in
// log lines and toasts.
std::string masked(const std::string& text);
// An openid for log lines: at most its last four characters ("****1234"), never more than half.
std::string openidTail(const std::string& openid);

void toast(const std::string& text);

}  // namespace pinyin::login
