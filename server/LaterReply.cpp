/*
 * Keeps one reply source per thread; nested ServingWith scopes save and restore it, so they must
 * end innermost first.
 */
#include "server/LaterReply.h"

namespace pinyin::server {

namespace {
thread_local LaterReplySource *current = nullptr;
}

std::shared_ptr<LaterReply> replyLater() { return current ? current->take() : nullptr; }

ServingWith::ServingWith(LaterReplySource &source) : previous_(current) { current = &source; }
ServingWith::~ServingWith() { current = previous_; }

}  // namespace pinyin::server
