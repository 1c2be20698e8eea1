// The storage contract, run against SQLite and against a real PostgreSQL server.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "Support.h"
#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace pinyin::server::test {
namespace {

class ServerStore : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      std::string why;
      Postgres *pg = Postgres::get(why);
      if (!pg) GTEST_SKIP() << "!!! " << why << " !!!";
      spec_ = pg->freshDatabase();
    } else {
      spec_ = (dir_ / "store.db").string();
    }
    store_ = open();
  }

  std::unique_ptr<Store> open() {
    if (GetParam() == "postgresql") return std::make_unique<PgStore>(spec_);
    return std::make_unique<SqliteStore>(spec_);
  }

  // Runs SQL beside the store, as an operator would.
  void rawSql(const std::string &sql) {
    if (GetParam() == "postgresql") {
      PGconn *conn = PQconnectdb(spec_.c_str());
      PGresult *r = PQexec(conn, sql.c_str());
      EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn);
      PQclear(r);
      PQfinish(conn);
    } else {
      sqlite3 *db = nullptr;
      sqlite3_open(spec_.c_str(), &db);
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
  }

  User wechat(const std::string &openid, const std::string &nickname = "n") {
    return store_->signIn(NewUser{openid, UserSource::wechat, nickname, "http://a/" + openid}, 100);
  }

  TempDir dir_;
  std::string spec_;
  std::unique_ptr<Store> store_;
  const CodePolicy policy_;
};

TEST_P(ServerStore, Users) {
  EXPECT_FALSE(store_->findUser("w1"));
  User first = wechat("w1", "alice");
  EXPECT_GT(first.id, 0);
  EXPECT_EQ(first.openid, "w1");
  EXPECT_EQ(first.nickname, "alice");
  EXPECT_EQ(first.url, "http://a/w1");
  EXPECT_EQ(first.star, 0);

  // The same source may update its profile; another source may not.
  User renamed = wechat("w1", "alice2");
  EXPECT_EQ(renamed.id, first.id);
  EXPECT_EQ(renamed.nickname, "alice2");
  User huawei = store_->signIn(NewUser{"w1", UserSource::huawei, "mallory", ""}, 100);
  EXPECT_EQ(huawei.id, first.id);
  EXPECT_EQ(huawei.nickname, "alice2");
  EXPECT_EQ(store_->findUser("w1")->nickname, "alice2");

  // One user per mobile number, keeping its first openid.
  User phone = store_->phoneUser("13912345678", "p1", "139****5678", 100);
  EXPECT_NE(phone.id, first.id);
  EXPECT_EQ(phone.openid, "p1");
  EXPECT_EQ(store_->phoneUser("13912345678", "p2", "x", 200).openid, "p1");
  EXPECT_FALSE(store_->findUser("p2"));

  // Text is kept byte for byte.
  EXPECT_EQ(wechat("w2", "小明 'x' \"y\"").nickname, "小明 'x' \"y\"");
}

TEST_P(ServerStore, ProgressAndLeaderboard) {
  EXPECT_EQ(store_->loadProgress("w1").state, ProgressLookup::noUser);
  EXPECT_FALSE(store_->saveProgress("w1", "a&b", 1, 100));
  User a = wechat("w1", "a");
  EXPECT_EQ(store_->loadProgress("w1").state, ProgressLookup::noRecord);

  ASSERT_TRUE(store_->saveProgress("w1", "alreadyPlayscName&01a_PlayeDay&2024年3月5日", 1, 100));
  StoredProgress stored = store_->loadProgress("w1");
  EXPECT_EQ(stored.state, ProgressLookup::found);
  EXPECT_EQ(stored.userId, a.id);
  EXPECT_EQ(stored.star, 1);
  EXPECT_EQ(stored.progress, "alreadyPlayscName&01a_PlayeDay&2024年3月5日");
  ASSERT_TRUE(store_->saveProgress("w1", "alreadyPlayscName&01a02o", 2, 101));
  EXPECT_EQ(store_->loadProgress("w1").progress, "alreadyPlayscName&01a02o");
  EXPECT_EQ(store_->findUser("w1")->star, 2);

  wechat("w2", "b");
  wechat("w3", "c");
  store_->saveProgress("w3", "x&y", 5, 100);
  auto rows = store_->leaderboard(10);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].nickname, "c");
  EXPECT_EQ(rows[0].star, 5);
  EXPECT_EQ(rows[0].url, "http://a/w3");
  EXPECT_EQ(rows[1].nickname, "a");
  EXPECT_EQ(rows[2].nickname, "b");
  EXPECT_EQ(store_->leaderboard(2).size(), 2u);
}

TEST_P(ServerStore, PhoneCodes) {
  const std::string m = "13912345678";
  EXPECT_EQ(store_->checkCode(m, "111111", 1000, policy_), CodeCheck::none);
  EXPECT_EQ(store_->issueCode(m, "111111", 1000, policy_), CodeIssue::issued);
  EXPECT_EQ(store_->issueCode(m, "222222", 1059, policy_), CodeIssue::tooSoon);
  EXPECT_EQ(store_->checkCode(m, "111111", 1059, policy_), CodeCheck::accepted);  // the first code still holds
  EXPECT_EQ(store_->checkCode(m, "111111", 1059, policy_), CodeCheck::none);      // and is used up

  EXPECT_EQ(store_->issueCode(m, "333333", 1060, policy_), CodeIssue::issued);
  EXPECT_EQ(store_->checkCode(m, "333333", 1360, policy_), CodeCheck::none);  // five minutes on: expired

  EXPECT_EQ(store_->issueCode(m, "444444", 2000, policy_), CodeIssue::issued);
  for (int i = 0; i < policy_.maxWrongTries; ++i)
    EXPECT_EQ(store_->checkCode(m, "000000", 2001, policy_), CodeCheck::wrong);
  EXPECT_EQ(store_->checkCode(m, "444444", 2002, policy_), CodeCheck::none);  // void after five wrong tries

  // A new code resets the tries; other numbers have their own codes.
  EXPECT_EQ(store_->issueCode(m, "555555", 2060, policy_), CodeIssue::issued);
  EXPECT_EQ(store_->issueCode("13800000000", "666666", 2060, policy_), CodeIssue::issued);
  EXPECT_EQ(store_->checkCode(m, "666666", 2061, policy_), CodeCheck::wrong);
  EXPECT_EQ(store_->checkCode(m, "555555", 2061, policy_), CodeCheck::accepted);
  EXPECT_EQ(store_->checkCode("13800000000", "666666", 2061, policy_), CodeCheck::accepted);
}

TEST_P(ServerStore, SchemaIsVersionedAndKeptAcrossRestarts) {
  EXPECT_EQ(store_->schemaVersion(), kSchemaVersion);
  User a = wechat("w1");
  store_->saveProgress("w1", "a&b", 1, 100);
  store_.reset();

  store_ = open();
  EXPECT_EQ(store_->findUser("w1")->id, a.id);
  EXPECT_EQ(store_->loadProgress("w1").progress, "a&b");
  store_.reset();

  // A database written by a later server is not touched.
  rawSql("UPDATE schema_version SET version = 99");
  EXPECT_THROW(open(), std::runtime_error);
}

TEST_P(ServerStore, ManyThreadsAtOnce) {
  constexpr int kThreads = 8, kRounds = 25;
  for (int t = 0; t < kThreads; ++t) wechat("w" + std::to_string(t));
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::string openid = "w" + std::to_string(t);
      for (int i = 0; i < kRounds; ++i) {
        try {
          if (!store_->saveProgress(openid, "n&" + std::to_string(i), i, 100)) ++failures;
          if (store_->loadProgress(openid).state != ProgressLookup::found) ++failures;
          store_->leaderboard(10);
        } catch (const std::exception &) {
          ++failures;
        }
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(store_->loadProgress("w0").progress, "n&" + std::to_string(kRounds - 1));
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerStore, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &info) { return info.param; });

TEST(ServerStoreSpec, OpensByDbOption) {
  TempDir dir;
  for (const std::string &spec : {(dir / "a.db").string(), "sqlite:" + (dir / "b.db").string()}) {
    auto store = openStore(spec);
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "a.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "b.db"));
  EXPECT_EQ(describeStore("postgresql://app:hunter2@db/pinyin"), "postgresql");
  EXPECT_EQ(describeStore("pg:host=db password=hunter2"), "postgresql");
  EXPECT_THROW(openStore((dir / "missing/dir/c.db").string()), std::runtime_error);
}

// The database holds mobile numbers: it and its journal are the owner's alone, also when
// the file was made readable to others before.
TEST(ServerStoreSpec, DatabaseIsTheOwnersAlone) {
  TempDir dir;
  namespace fs = std::filesystem;
  writeFile(dir / "old.db", "");
  fs::permissions(dir / "old.db", static_cast<fs::perms>(0644));
  for (const std::string name : {"new.db", "old.db"}) {
    SqliteStore store((dir / name).string());
    store.phoneUser("13912345678", "p1", "139****5678", 1);
    for (const std::string suffix : {"", "-wal"}) {
      fs::path file = dir / (name + suffix);
      ASSERT_TRUE(fs::exists(file)) << file;
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
          << file;
    }
  }
}

}  // namespace
}  // namespace pinyin::server::test
