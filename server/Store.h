#pragma once
// Storage of users, progress texts and text-message codes. Implementations are
// safe to call from many request threads at once.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pinyin::server {

inline constexpr int kSchemaVersion = 1;

// Where a user came from; also decides whether a later sign-in may update the profile.
enum class UserSource { wechat, huawei, phone };
const char *sourceName(UserSource source);

struct User {
  std::int64_t id = 0;
  std::string openid;
  std::string nickname;
  std::string url;
  std::int64_t star = 0;
};

struct NewUser {
  std::string openid;
  UserSource source = UserSource::wechat;
  std::string nickname;
  std::string url;
};

struct LeaderRow {
  std::string nickname;
  std::string url;
  std::int64_t star = 0;
};

enum class ProgressLookup { found, noRecord, noUser };
struct StoredProgress {
  ProgressLookup state = ProgressLookup::noUser;
  std::int64_t userId = 0;
  std::int64_t star = 0;
  std::string progress;
};

enum class CodeIssue { issued, tooSoon };
enum class CodeCheck { accepted, wrong, none };

struct CodePolicy {
  std::int64_t lifetimeSeconds = 300;
  std::int64_t resendSeconds = 60;
  int maxWrongTries = 5;
};

class Store {
 public:
  virtual ~Store() = default;

  virtual int schemaVersion() = 0;

  virtual std::optional<User> findUser(const std::string &openid) = 0;

  // Creates the user, or returns the existing one with that openid. An existing user of
  // the same source takes the new nickname and url; one of another source is left alone.
  virtual User signIn(const NewUser &user, std::int64_t now) = 0;

  // The user registered for this mobile number, created with `openid` and `nickname`
  // when there is none yet.
  virtual User phoneUser(const std::string &mobile, const std::string &openid, const std::string &nickname,
                         std::int64_t now) = 0;

  // Users by star total, highest first (ties: earliest user first).
  virtual std::vector<LeaderRow> leaderboard(int limit) = 0;

  // Stores the progress text and star total; false when no such user exists.
  virtual bool saveProgress(const std::string &openid, const std::string &progress, std::int64_t star,
                            std::int64_t now) = 0;
  virtual StoredProgress loadProgress(const std::string &openid) = 0;

  // Stores like saveProgress, then calls `done` with its result or its error; `done` may
  // run on another thread after this returns, but only once the write is committed.
  using ProgressSaved = std::function<void(bool saved, std::exception_ptr error)>;
  virtual void saveProgressThen(std::string openid, std::string progress, std::int64_t star, std::int64_t now,
                                ProgressSaved done);

  // Records a new code for the number unless the last one was issued less than
  // `resendSeconds` ago. A new code replaces the old one and resets its tries.
  virtual CodeIssue issueCode(const std::string &mobile, const std::string &code, std::int64_t now,
                              const CodePolicy &policy) = 0;
  // A right code is used up; a wrong one counts a try, and the code is void after the
  // last allowed wrong try or when it has expired.
  virtual CodeCheck checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                              const CodePolicy &policy) = 0;
};

// Opens storage from a --db value: "postgresql://..." or "postgres://..." (a libpq URI),
// "pg:KEY=VALUE ..." (a libpq connection string), or else a SQLite file path
// (optionally "sqlite:PATH"). Creates or checks the schema. Throws on failure.
std::unique_ptr<Store> openStore(const std::string &spec);

// A description of the spec that is safe to log (no credentials).
std::string describeStore(const std::string &spec);

}  // namespace pinyin::server
