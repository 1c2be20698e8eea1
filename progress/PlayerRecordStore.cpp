#include "progress/PlayerRecordStore.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace pinyin {

std::optional<std::string> PlayerRecordStore::guest() const {
  if (!store_.has(kGuest)) return std::nullopt;
  return store_.getString(kGuest);
}

bool PlayerRecordStore::saveGuest(const std::string& progress) {
  if (store_.setStrings({{kGuest, progress}})) return true;
  engine::Log::error("guest record not saved");
  return false;
}

std::optional<PlayerRecordStore::UserRecord> PlayerRecordStore::user(const std::string& openid) const {
  if (openid.empty() || !store_.has(kUser) || store_.getString(kUserOpenid) != openid) return std::nullopt;
  return UserRecord{store_.getString(kUser), store_.getString(kUserUnsent) == "true"};
}

bool PlayerRecordStore::saveUser(const std::string& openid, const UserRecord& record) {
  if (store_.setStrings(
          {{kUser, record.progress}, {kUserOpenid, openid}, {kUserUnsent, record.unsent ? "true" : "false"}}))
    return true;
  engine::Log::error("player record not saved");
  return false;
}

}  // namespace pinyin
