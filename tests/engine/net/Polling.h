#pragma once
// Waiting helpers for the HTTP tests: handlers waiting on the test, tests polling the client.
#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"

namespace engine::net_test {

using support::LoopbackServer;

// Blocks until `pred` holds or `seconds` pass; for handlers waiting on the test.
template <class Pred>
inline void waitFor(Pred pred, double seconds = 5) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls the client like a frame loop until the transfer is done (bounded).
inline bool pollUntilDone(HttpClient& client, const HttpTransfer& transfer, int maxFrames = 2000) {
  for (int i = 0; i < maxFrames && !transfer.done(); ++i) {
    client.poll();
    if (!transfer.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return transfer.done();
}

}  // namespace engine::net_test
