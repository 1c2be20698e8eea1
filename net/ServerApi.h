#pragma once
// Every app server endpoint, in one place. Values are percent-encoded query values.
#include <string>

namespace pinyin::api {

std::string mpAuth(const std::string& code);
std::string insertUser();
std::string getUserByOpenid(const std::string& openid);
std::string getUserByJifen(const std::string& openid);
std::string getNewCodeByMobile(const std::string& mobile, int buildType);
// The query text "mobile=" + phone + "&code=" + code (also sent as the body).
std::string mobileCodeQuery(const std::string& mobile, const std::string& code);
std::string updataByMobileCode(const std::string& mobile, const std::string& code);
std::string insertGameUserProgress();
std::string getGaUserProgressByOpenid(const std::string& openid);

}  // namespace pinyin::api
