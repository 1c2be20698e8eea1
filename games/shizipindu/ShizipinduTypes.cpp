/*
 * Registers the literacy scene's components under fixed string names, together with the fields and
 * methods that can be reached by name.
 */
#include "games/shizipindu/ShizipinduTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/shizipindu/Grid.h"
#include "games/shizipindu/PageClip.h"
#include "games/shizipindu/Top.h"
#include "games/shizipindu/game.h"
#include "games/shizipindu/uiEvent.h"

namespace pinyin {

void registerShizipinduTypes(engine::TypeRegistry& r) {
  using namespace shizipindu;
  // The strings are the lookup keys: renaming a C++ member leaves them as they are, but changing a
  // string breaks whatever refers to it.
  r.add<Grid>("pinyin.shizipindu.Grid")
      .field("columns", &Grid::columns)
      .field("cellWidth", &Grid::cellWidth)
      .field("cellHeight", &Grid::cellHeight);
  // Only Tip is listed, since Top::start() finds its two windows itself.
  r.add<Top>("pinyin.shizipindu.Top").field("Tip", &Top::Tip);
  r.add<uiEvent>("pinyin.shizipindu.uiEvent")
      .field("window", &uiEvent::window)
      .field("cuowupage", &uiEvent::cuowupage)
      .field("tuButtonAll", &uiEvent::tuButtonAll)
      .method("ButtonOpenGameobject", &uiEvent::ButtonOpenGameobject)
      .method("leftButton", &uiEvent::leftButton)
      .method("rightButton", &uiEvent::rightButton)
      .method("gameButtonClick", &uiEvent::gameButtonClick);
  // The tile and character templates come from outside; game::start() looks up the window, label
  // and feedback objects.
  r.add<game>("pinyin.shizipindu.game")
      .field("gameZiMu", &game::gameZiMu)
      .field("gameZi", &game::gameZi)
      .method("Go", &game::Go)
      .method("cleanText", &game::cleanText)
      .method("closeGame", &game::closeGame);
  r.add<PageClip>("pinyin.shizipindu.PageClip");
}

}  // namespace pinyin
