/*
 * Picks the storage backend from the spec's prefix, describes that choice for logs, and supplies
 * the callback form of saving for stores that do not override it.
 */
#include "server/Store.h"

#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace pinyin::server {

const char *sourceName(UserSource source) {
  switch (source) {
    case UserSource::wechat:
      return "wechat";
    case UserSource::huawei:
      return "huawei";
    case UserSource::phone:
      return "phone";
  }
  return "unknown";
}

// Saves on the calling thread, so `done` has run by the time this returns. It is called outside
// the try, so an error it throws after a good save cannot make it run twice.
void Store::saveProgressThen(std::string openid, std::string progress, std::int64_t star, std::int64_t now,
                             ProgressSaved done) {
  bool saved = false;
  try {
    saved = saveProgress(openid, progress, star, now);
  } catch (...) {
    done(false, std::current_exception());
    return;
  }
  done(saved, nullptr);
}

namespace {
bool isPgUri(const std::string &spec) { return spec.starts_with("postgresql://") || spec.starts_with("postgres://"); }
}  // namespace

std::unique_ptr<Store> openStore(const std::string &spec) {
  if (isPgUri(spec)) return std::make_unique<PgStore>(spec);
  // "pg:host=db" passes on "host=db"; a URI goes whole, since libpq reads its scheme.
  if (spec.starts_with("pg:")) return std::make_unique<PgStore>(spec.substr(3));
  if (spec.starts_with("sqlite:")) return std::make_unique<SqliteStore>(spec.substr(7));
  return std::make_unique<SqliteStore>(spec);
}

std::string describeStore(const std::string &spec) {
  if (isPgUri(spec) || spec.starts_with("pg:")) return "postgresql";
  return "sqlite " + (spec.starts_with("sqlite:") ? spec.substr(7) : spec);
}

}  // namespace pinyin::server
