#pragma once
// How the literacy game opens next: on its wrong-character panel when the parents' page asked for
// it. The game takes the request when it starts.
namespace pinyin {

struct literacyOpening {
  static inline bool wrongList = false;
  static bool take() {
    bool asked = wrongList;
    wrongList = false;
    return asked;
  }
};

}  // namespace pinyin
