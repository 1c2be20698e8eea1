/*
 * Reassigns the mutable constants their initial values; FRAMEWORK_PATH takes the same base as
 * RESOURSE_PATH.
 */
#include "frame/GLOBAL_CONST.h"

namespace pinyin {

void GLOBAL_CONST::reset() {
  SERVER_PATH = PINYIN_SERVER_PATH;
  RESOURSE_PATH = PINYIN_RESOURSE_PATH;
  FRAMEWORK_PATH = PINYIN_RESOURSE_PATH;
  buildType = PINYIN_BUILD_TYPE;
  mapName = "pinyin_1map";
  UrlPrivacy = PINYIN_URL_PRIVACY;
  UrlUser = PINYIN_URL_USER;
}

}  // namespace pinyin
