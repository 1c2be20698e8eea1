/*
 * Selects a tab by child index, starting with 0; an index matching no child hides every page.
 */
#include "lessonkit/scene/Types.h"

namespace pinyin {

void Types::start() { dianji(0); }

void Types::dianji(int a) {
  if (auto* pages = zm.get()) {
    int i = 0;
    for (auto& c : pages->children()) c->setActive(i++ == a);
  }
  if (auto* tabs = types.get()) {
    int i = 0;
    for (auto& c : tabs->children()) c->setActive(i++ != a);
  }
}

}  // namespace pinyin
