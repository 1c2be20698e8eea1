/*
 * Plays the platform host's part: calls from the app are logged and recorded, and answers from
 * responders, the permission setting or send collect in one inbox until poll delivers them.
 */
#include "host/scripted/ScriptedHost.h"

#include "engine/platform/Log.h"

namespace host {

void ScriptedHost::call(std::string_view method, const std::vector<std::string>& args) {
  std::string line = "host call " + std::string(method);
  for (auto& a : args) line += " " + a;
  engine::Log::info(line);
  // Recorded first, because responders are given calls_.back(); every responder registered for the
  // method answers, in the order added.
  calls_.push_back({std::string(method), args});
  for (auto& [m, r] : responders_)
    if (m == method)
      for (auto& msg : r(calls_.back())) inbox_.push_back(std::move(msg));
  if (method == "initPermission" && microphonePermission_)
    inbox_.push_back({"Micro", *microphonePermission_ ? "TostarRecoder" : "AndroidControlTip", ""});
}

void ScriptedHost::poll(engine::World& world) {
  // Taking the whole inbox first leaves messages queued during delivery for the next poll and
  // keeps the loop off a changing deque.
  auto pending = std::move(inbox_);
  inbox_.clear();
  for (auto& m : pending) engine::deliverHostMessage(world, m.object, m.method, m.arg);
}

void ScriptedHost::send(std::string object, std::string method, std::string arg) {
  inbox_.push_back({std::move(object), std::move(method), std::move(arg)});
}

void ScriptedHost::setResponder(std::string method, Responder r) { responders_.emplace_back(std::move(method), std::move(r)); }

bool ScriptedHost::called(std::string_view method) const { return count(method) > 0; }

size_t ScriptedHost::count(std::string_view method) const {
  size_t n = 0;
  for (auto& c : calls_)
    if (c.method == method) ++n;
  return n;
}

}  // namespace host
