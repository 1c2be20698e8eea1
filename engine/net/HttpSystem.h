#pragma once
// The world's HTTP client, polled once per frame (step 1), and the routine wait for a transfer.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"

namespace engine {

class HttpSystem : public FrameSystem {
 public:
  void poll(World&) override { client_.poll(); }
  HttpClient& client() { return client_; }
  bool awaitsRealWorld() const override { return client_.active() > 0; }

 private:
  HttpClient client_;
};

// The world's client, created on first use.
HttpClient& http(World& world);

// Waits until the transfer is done.
inline auto waitFor(std::shared_ptr<HttpTransfer> t) {
  return until([t = std::move(t)] { return !t || t->done(); });
}

// A sprite over the whole picture in the bytes (PNG or JPEG), pivot at the centre; null when
// the bytes are not a picture.
std::shared_ptr<Sprite> spriteFromBytes(const std::vector<uint8_t>& bytes, const std::string& name = {});

}  // namespace engine
