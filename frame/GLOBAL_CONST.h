#pragma once
// Build constants, set once from the build's options; the app may override the bases at start-up
// (command-line options for development and tests) before any app object starts.
#include <cstdint>
#include <string>

namespace pinyin {

enum class BUILDTYPE : int16_t { WEIXIN = 0, HUAWEI = 1, VELKORA = 2, MIRANTHOS = 3 };

struct GLOBAL_CONST {
  static inline std::string SERVER_PATH = PINYIN_SERVER_PATH;
  static inline std::string RESOURSE_PATH = PINYIN_RESOURSE_PATH;
  static inline std::string FRAMEWORK_PATH = PINYIN_RESOURSE_PATH;
  static inline int16_t buildType = PINYIN_BUILD_TYPE;
  static inline std::string mapName = "pinyin_1map";
  static inline std::string UrlPrivacy = PINYIN_URL_PRIVACY;
  static inline std::string UrlUser = PINYIN_URL_USER;

  struct PACKAGE_PATH {
    static inline const std::string WEIXIN = "packageForWeixin";
    static inline const std::string HUAWEI = "packageForHuawei";
  };

  // Restores the build's values (tests).
  static void reset();
};

}  // namespace pinyin
