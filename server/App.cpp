#include "server/App.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server/LaterReply.h"
#include "server/Pages.h"
#include "server/ProgressText.h"
#include "server/Random.h"
#include "server/Validate.h"

namespace pinyin::server {

namespace {

using nlohmann::json;

constexpr const char *kJson = "application/json";
constexpr const char *kText = "text/plain; charset=utf-8";

// Reason of the current request's error reply, picked up by the logger.
thread_local std::string currentError;

void fail(httplib::Response &res, int status, const std::string &reason) {
  res.status = status;
  res.set_content(json{{"error", reason}}.dump(), kJson);
  currentError = reason;
}

// Ends a handler with an error reply of this status.
struct ErrorReply {
  int status;
  std::string reason;
};

json userJson(const User &u) {
  return json{{"id", u.id}, {"openid", u.openid}, {"nickname", u.nickname}, {"url", u.url}, {"star", u.star}};
}

std::string dump(const json &j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string requireOpenid(const httplib::Request &req) {
  if (!req.has_param("openid")) throw ErrorReply{400, "openid is missing"};
  std::string openid = req.get_param_value("openid");
  if (!validOpenid(openid)) throw ErrorReply{400, "openid is empty, too long or not printable"};
  return openid;
}

json parseBody(const httplib::Request &req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) throw ErrorReply{400, "body is not valid JSON"};
  if (!body.is_object()) throw ErrorReply{400, "body is not a JSON object"};
  return body;
}

// A string member; `fallback` when absent (required members pass nullopt).
std::string member(const json &body, const char *name, std::optional<std::string> fallback = std::nullopt) {
  auto it = body.find(name);
  if (it == body.end()) {
    if (fallback) return *fallback;
    throw ErrorReply{400, std::string(name) + " is missing"};
  }
  if (!it->is_string()) throw ErrorReply{400, std::string(name) + " is not a string"};
  return it->get<std::string>();
}

// The value of `name` in a "a=1&b=2" text, percent-decoded.
std::optional<std::string> formValue(const std::string &text, const std::string &name) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(start, end - start);
    std::size_t eq = pair.find('=');
    if (eq != std::string::npos && httplib::detail::decode_url(pair.substr(0, eq), true) == name)
      return httplib::detail::decode_url(pair.substr(eq + 1), true);
    start = end + 1;
  }
  return std::nullopt;
}

// A query parameter, or the same name in a form-style body.
std::optional<std::string> queryOrBody(const httplib::Request &req, const std::string &name) {
  if (req.has_param(name.c_str())) return req.get_param_value(name.c_str());
  return formValue(req.body, name);
}

// Runs a handler, turning ErrorReply into the reply.
template <class F>
httplib::Server::Handler guarded(F handler) {
  return [handler](const httplib::Request &req, httplib::Response &res) {
    try {
      handler(req, res);
    } catch (const ErrorReply &bad) {
      fail(res, bad.status, bad.reason);
    }
  };
}

}  // namespace

App::App(AppConfig config, Store &store, StaticFiles files, Providers providers, Log &log, Clock clock)
    : config_(std::move(config)),
      store_(store),
      files_(std::move(files)),
      providers_(std::move(providers)),
      log_(log),
      clock_(std::move(clock)) {}

void App::install(httplib::Server &server) {
  server.set_payload_max_length(kMaxBodyBytes);

  server.set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
    currentError.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
    if (res.body.empty() && res.status >= 400) {
      std::string reason = res.status == 413   ? "body is larger than 64 KiB"
                           : res.status == 404 ? "not found"
                           : res.status == 416 ? "range not satisfiable"
                                               : "request failed";
      fail(res, res.status, reason);
    }
  });

  server.set_exception_handler([this](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception &e) {
      what = e.what();
    } catch (...) {
    }
    fail(res, 500, "internal error");
    currentError = "internal error: " + what;
  });

  server.set_logger([this](const httplib::Request &req, const httplib::Response &res) {
    if (res.status >= 400) {
      log_.error(req.method + " " + req.path + " " + std::to_string(res.status) +
                 (currentError.empty() ? "" : ": " + currentError));
    }
    currentError.clear();
  });

  // --- sign-in -------------------------------------------------------------

  server.Get("/mp/auth", guarded([this](const httplib::Request &req, httplib::Response &res) {
               std::string code = req.get_param_value("code");
               if (code.empty() || code.size() > 256) throw ErrorReply{400, "code is empty or too long"};
               for (unsigned char c : code)
                 if (c <= 0x20 || c >= 0x7f) throw ErrorReply{400, "code is not printable"};
               if (!providers_.wechat) throw ErrorReply{503, "wechat sign-in is not enabled"};
               std::optional<Identity> identity;
               try {
                 identity = providers_.wechat->exchange(code);
               } catch (const std::exception &e) {
                 throw ErrorReply{502, std::string("wechat exchange failed: ") + e.what()};
               }
               if (!identity) throw ErrorReply{401, "code refused"};
               if (!validOpenid(identity->openid)) throw ErrorReply{502, "wechat gave an unusable openid"};
               if (!validNickname(identity->nickname)) identity->nickname.clear();
               if (!validAvatarUrl(identity->url, config_.resourceBase)) identity->url.clear();
               User user = store_.signIn(
                   NewUser{identity->openid, UserSource::wechat, identity->nickname, identity->url}, clock_());
               res.set_content(dump(json::array({userJson(user)})), kJson);
             }));

  server.Post("/game/user/insertUser", guarded([this](const httplib::Request &req, httplib::Response &res) {
                json body = parseBody(req);
                NewUser user;
                user.openid = member(body, "openid");
                user.source = UserSource::huawei;
                user.nickname = member(body, "nickname", "");
                user.url = member(body, "url", "");
                if (!validOpenid(user.openid)) throw ErrorReply{400, "openid is empty, too long or not printable"};
                if (!validNickname(user.nickname))
                  throw ErrorReply{400, "nickname is too long or holds control characters"};
                if (!validUrl(user.url)) throw ErrorReply{400, "url is not an http address"};
                if (!validAvatarUrl(user.url, config_.resourceBase))
                  throw ErrorReply{400, "url is not on the resource host"};
                res.set_content(dump(userJson(store_.signIn(user, clock_()))), kJson);
              }));

  server.Get("/game/user/getUserByOpenid", guarded([this](const httplib::Request &req, httplib::Response &res) {
               auto user = store_.findUser(requireOpenid(req));
               if (!user) throw ErrorReply{404, "no such user"};
               res.set_content(dump(json::array({userJson(*user)})), kJson);
             }));

  server.Get("/game/user/getUserByJifen", guarded([this](const httplib::Request &req, httplib::Response &res) {
               if (!store_.findUser(requireOpenid(req))) throw ErrorReply{404, "no such user"};
               json rows = json::array();
               for (const LeaderRow &row : store_.leaderboard(config_.leaderboardRows))
                 // Rows stored before avatars had to be on the resource host show none.
                 rows.push_back(json{{"url", validAvatarUrl(row.url, config_.resourceBase) ? row.url : ""},
                                     {"nickname", row.nickname},
                                     {"star", row.star}});
               res.set_content(dump(rows), kJson);
             }));

  // --- phone codes -----------------------------------------------------------

  server.Get("/game/game/getNewCodeByMobile", guarded([this](const httplib::Request &req, httplib::Response &res) {
               std::string mobile = req.get_param_value("mobile");
               if (!validMobile(mobile)) throw ErrorReply{400, "mobile is not an 11-digit number"};
               if (req.has_param("userType")) {
                 std::string type = req.get_param_value("userType");
                 if (type.size() != 1 || type[0] < '0' || type[0] > '3')
                   throw ErrorReply{400, "userType is not 0 to 3"};
               }
               if (!providers_.text) throw ErrorReply{503, "text messages are not enabled"};
               std::string code = config_.fixedPhoneCode.value_or(randomDigits(6));
               if (store_.issueCode(mobile, code, clock_(), config_.codes) == CodeIssue::tooSoon)
                 throw ErrorReply{429, "a code was sent to this number less than a minute ago"};
               if (!providers_.text->send(mobile, code))
                 throw ErrorReply{502, "text message to " + maskMobile(mobile) + " could not be sent"};
               res.set_content(dump(json{{"sent", true}}), kJson);
             }));

  server.Post("/game/game/updataByMobileCode", guarded([this](const httplib::Request &req, httplib::Response &res) {
                std::string mobile = queryOrBody(req, "mobile").value_or("");
                std::string code = queryOrBody(req, "code").value_or("");
                if (!validMobile(mobile)) throw ErrorReply{400, "mobile is not an 11-digit number"};
                if (code.empty() || code.size() > 16) throw ErrorReply{400, "code is empty or too long"};
                res.set_content("", kText);  // a wrong code is an empty 200 reply
                if (!validPhoneCode(code)) return;
                if (store_.checkCode(mobile, code, clock_(), config_.codes) != CodeCheck::accepted) return;
                User user = store_.phoneUser(mobile, randomHex(16), maskMobile(mobile), clock_());
                res.set_content(dump(userJson(user)), kJson);
              }));

  // --- progress --------------------------------------------------------------

  server.Post("/game/Progress/insertGameUserProgress",
              guarded([this](const httplib::Request &req, httplib::Response &res) {
                json body = parseBody(req);
                std::string openid = member(body, "openid");
                std::string progress = member(body, "progress");
                if (!validOpenid(openid)) throw ErrorReply{400, "openid is empty, too long or not printable"};
                if (auto problem = progressTextProblem(progress)) throw ErrorReply{400, *problem};
                std::int64_t star = countLessons(progress);
                if (auto later = replyLater()) {
                  // Answered from the writer once the upload is committed.
                  res.set_content(dump(json{{"saved", true}}), kJson);
                  store_.saveProgressThen(
                      std::move(openid), std::move(progress), star, clock_(),
                      [later, &log = log_, where = req.method + " " + req.path](bool saved, std::exception_ptr error) {
                        if (error) {
                          std::string what = "unknown exception";
                          try {
                            std::rethrow_exception(error);
                          } catch (const std::exception &e) {
                            what = e.what();
                          } catch (...) {
                          }
                          log.error(where + " 500: internal error: " + what);
                          later->fail(500, "internal error");
                        } else if (!saved) {
                          log.error(where + " 404: no such user");
                          later->fail(404, "no such user");
                        } else {
                          later->send();
                        }
                      });
                  return;
                }
                if (!store_.saveProgress(openid, progress, star, clock_())) throw ErrorReply{404, "no such user"};
                res.set_content(dump(json{{"saved", true}}), kJson);
              }));

  server.Get("/game/Progress/GetGaUserProgressByOpenid",
             guarded([this](const httplib::Request &req, httplib::Response &res) {
               StoredProgress stored = store_.loadProgress(requireOpenid(req));
               switch (stored.state) {
                 case ProgressLookup::noUser:
                   throw ErrorReply{404, "no such user"};
                 case ProgressLookup::noRecord:
                   res.set_content("", kText);
                   break;
                 case ProgressLookup::found:
                   res.set_content(progressReply(stored.userId, stored.progress, stored.star), kJson);
                   break;
               }
             }));

  // --- development sign-in ---------------------------------------------------

  server.Get("/dev/wxcode", guarded([this](const httplib::Request &req, httplib::Response &res) {
               if (!providers_.dev) throw ErrorReply{404, "not found"};
               std::string account = req.get_param_value("account");
               if (!validAccountName(account)) throw ErrorReply{400, "account is not 1 to 32 of A-Z a-z 0-9 _ -"};
               res.set_content(providers_.dev->wechatCode(account), kText);
             }));

  server.Get("/dev/hwidentity", guarded([this](const httplib::Request &req, httplib::Response &res) {
               if (!providers_.dev) throw ErrorReply{404, "not found"};
               std::string account = req.get_param_value("account");
               if (!validAccountName(account)) throw ErrorReply{400, "account is not 1 to 32 of A-Z a-z 0-9 _ -"};
               res.set_content(providers_.dev->huaweiIdentity(account), kText);
             }));

  // --- static files ----------------------------------------------------------

  server.Get("/res/(.*)", guarded([this](const httplib::Request &req, httplib::Response &res) {
               auto file = files_.resolve(req.matches[1].str());
               if (!file || !StaticFiles::send(*file, req, res)) throw ErrorReply{404, "not found"};
             }));

  server.Get("/pages/(.*)", guarded([this](const httplib::Request &req, httplib::Response &res) {
               std::string name = req.matches[1].str();
               if (auto file = files_.resolve("pages/" + name); file && StaticFiles::send(*file, req, res)) return;
               const char *html = "text/html; charset=utf-8";
               if (name == "privacy.html") {
                 res.set_content(std::string(kPrivacyHtml), html);
               } else if (name == "user.html") {
                 res.set_content(std::string(kUserHtml), html);
               } else if (name == "avatar.png") {
                 res.set_content(std::string(kAvatarPng), "image/png");
               } else {
                 throw ErrorReply{404, "not found"};
               }
             }));
}

}  // namespace pinyin::server
