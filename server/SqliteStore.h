#pragma once
// SQLite storage: one WAL-mode database file. Reads run on connections of their own, in
// parallel; writes go through one writer connection, and progress uploads that arrive
// together are stored in one transaction on the upload writer thread, each caller told
// once its write committed and synced to disk.
#include <memory>
#include <mutex>
#include <vector>

#include "server/GroupCommit.h"
#include "server/Store.h"

namespace pinyin::server {

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(const std::string &path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore &) = delete;
  SqliteStore &operator=(const SqliteStore &) = delete;

  int schemaVersion() override;
  std::optional<User> findUser(const std::string &openid) override;
  User signIn(const NewUser &user, std::int64_t now) override;
  User phoneUser(const std::string &mobile, const std::string &openid, const std::string &nickname,
                 std::int64_t now) override;
  std::vector<LeaderRow> leaderboard(int limit) override;
  bool saveProgress(const std::string &openid, const std::string &progress, std::int64_t star,
                    std::int64_t now) override;
  void saveProgressThen(std::string openid, std::string progress, std::int64_t star, std::int64_t now,
                        ProgressSaved done) override;
  StoredProgress loadProgress(const std::string &openid) override;
  CodeIssue issueCode(const std::string &mobile, const std::string &code, std::int64_t now,
                      const CodePolicy &policy) override;
  CodeCheck checkCode(const std::string &mobile, const std::string &code, std::int64_t now,
                      const CodePolicy &policy) override;

  // The most uploads stored in one transaction so far.
  std::size_t largestUploadBatch() { return uploads_.largestBatch(); }

  class Connection;
  class Query;
  struct ProgressWrite {
    std::string openid;
    std::string progress;
    std::int64_t star = 0;
    std::int64_t now = 0;
    bool saved = false;
  };

 private:
  class Reader;
  std::unique_ptr<Connection> openConnection();
  void commitUploads(std::vector<ProgressWrite *> &batch);
  void migrate();

  std::string path_;
  std::mutex writeMutex_;
  std::unique_ptr<Connection> writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<Connection>> idleReaders_;
  GroupCommit<ProgressWrite> uploads_;
};

}  // namespace pinyin::server
