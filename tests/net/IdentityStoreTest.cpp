// A sign-in killed while it stores the identity leaves all of its keys or none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "net/LoginFlow.h"

namespace pinyin::test {

TEST(IdentityStore, KillDuringSignInLeavesAllKeysOrNone) {
  auto dir = std::filesystem::temp_directory_path() / ("identity-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto file = dir / "store.db";
  engine::Log::setQuiet(true);
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Signs in user after user; says so after each, and is killed at some point of the next.
      ::close(ready[0]);
      engine::KeyValueStore store(file);
      for (int i = 1; i < 100000; ++i) {
        std::string n = std::to_string(round * 100000 + i);
        login::store(store, {n, "oid-" + n, "name-" + n, "head-" + n}, true);
        char done = 1;
        if (::write(ready[1], &done, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char done;
    for (int k = 0; k < 1 + round % 3; ++k) ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);

    engine::KeyValueStore store(file);
    std::string id = store.getString("u_id");
    ASSERT_FALSE(id.empty()) << round;
    EXPECT_EQ(store.getString("openid"), "oid-" + id) << round;
    EXPECT_EQ(store.getString("u_name"), "name-" + id) << round;
    EXPECT_EQ(store.getString("u_weixinheadimgurl"), "head-" + id) << round;
  }
  engine::Log::setQuiet(false);
  std::filesystem::remove_all(dir);
}

}  // namespace pinyin::test
