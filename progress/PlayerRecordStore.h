#pragma once
// The player records kept on the device, in the key-value store: the guest's own record and the
// record of the signed-in child with the mark that it holds changes the server has not yet got.
// Each is one progress text written in one transaction, so a crash leaves the old one or the new.
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace pinyin {

class PlayerRecordStore {
 public:
  static constexpr const char* kGuest = "progress_guest";
  static constexpr const char* kUser = "progress_user";
  static constexpr const char* kUserOpenid = "progress_user_openid";
  static constexpr const char* kUserUnsent = "progress_user_unsent";

  struct UserRecord {
    std::string progress;
    bool unsent = false;
  };

  explicit PlayerRecordStore(engine::KeyValueStore& store) : store_(store) {}

  // None when no guest record was kept.
  std::optional<std::string> guest() const;
  bool saveGuest(const std::string& progress);
  // None when none was kept, or it belongs to another openid.
  std::optional<UserRecord> user(const std::string& openid) const;
  bool saveUser(const std::string& openid, const UserRecord& record);

 private:
  engine::KeyValueStore& store_;
};

}  // namespace pinyin
