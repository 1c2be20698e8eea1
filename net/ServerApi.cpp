/*
 * Builds endpoint addresses as plain text and sends nothing itself. Each one starts from the
 * server path, read anew on every call, and passes its text values through the encoder.
 */
#include "net/ServerApi.h"

#include "engine/net/PercentEncode.h"
#include "frame/GLOBAL_CONST.h"

namespace pinyin::api {

namespace {
std::string base() { return GLOBAL_CONST::SERVER_PATH; }
// Keeps a value from breaking the query apart: "a&b" goes out as "a%26b" instead of starting a
// second parameter.
std::string q(const std::string& v) { return engine::percentEncode(v); }
}  // namespace

std::string mpAuth(const std::string& code) { return base() + "/mp/auth?code=" + q(code); }
std::string insertUser() { return base() + "/game/user/insertUser"; }
std::string getUserByOpenid(const std::string& openid) {
  return base() + "/game/user/getUserByOpenid?openid=" + q(openid);
}
std::string getUserByJifen(const std::string& openid) {
  return base() + "/game/user/getUserByJifen?openid=" + q(openid);
}
std::string getNewCodeByMobile(const std::string& mobile, int buildType) {
  return base() + "/game/game/getNewCodeByMobile?mobile=" + q(mobile) + "&userType=" + std::to_string(buildType);
}
std::string mobileCodeQuery(const std::string& mobile, const std::string& code) {
  return "mobile=" + q(mobile) + "&code=" + q(code);
}
// Shares the query builder with callers that send the same text as a body, so both carry identical
// encoding.
std::string updataByMobileCode(const std::string& mobile, const std::string& code) {
  return base() + "/game/game/updataByMobileCode?" + mobileCodeQuery(mobile, code);
}
std::string insertGameUserProgress() { return base() + "/game/Progress/insertGameUserProgress"; }
std::string getGaUserProgressByOpenid(const std::string& openid) {
  return base() + "/game/Progress/GetGaUserProgressByOpenid?openid=" + q(openid);
}

}  // namespace pinyin::api
