/*
 * Binds each scene script to the string name the type registry knows it by, along with the fields
 * and methods that can be reached by name. The compiler checks the member pointers but not the
 * strings, so renaming a C++ member leaves its registered name as it was.
 */
#include "lessonkit/scene/SceneScriptsTypes.h"

#include "lessonkit/scene/Types.h"
#include "lessonkit/scene/app.h"
#include "lessonkit/scene/buttomClick.h"
#include "lessonkit/scene/buttonKeyDown.h"
#include "lessonkit/scene/buttonOnclick.h"
#include "lessonkit/scene/chongziBack.h"
#include "lessonkit/scene/chongziClick.h"
#include "lessonkit/scene/fanka.h"
#include "lessonkit/scene/fengche.h"
#include "lessonkit/scene/o_move.h"
#include "lessonkit/scene/pinyin_tiao.h"
#include "lessonkit/scene/river.h"
#include "lessonkit/scene/xingxing.h"

namespace pinyin {

void registerSceneScriptsTypes(engine::TypeRegistry& r) {
  // The registered fall sets the height of the first drop only; after a landing or back(), app
  // sets it to its starting y.
  r.add<app>("app").field("fall", &app::fall).method("dianji", &app::dianji).method("back", &app::back);
  // Declared in app.h beside app, its partner. Each has its own back, and app's does not move the
  // ciwei.
  r.add<ciwei>("ciwei").field("anim", &ciwei::anim).method("back", &ciwei::back);
  r.add<chongziClick>("chongziClick").method("DianJi", &chongziClick::DianJi);
  r.add<chongziBack>("chongziBack").method("Back", &chongziBack::Back);
  r.add<fanka>("fanka")
      .field("anim", &fanka::anim)
      .field("Audio", &fanka::Audio)
      .method("open", &fanka::open)
      .method("close", &fanka::close);
  // Only the type name is bound here, as no field or method is listed.
  r.add<fengche>("fengche");
  r.add<o_move>("o_move")
      .field("anim", &o_move::anim)
      .field("Audio", &o_move::Audio)
      .method("right", &o_move::right)
      .method("left", &o_move::left)
      .method("stopSpeed", &o_move::stopSpeed)
      .method("playSpeed", &o_move::playSpeed)
      .method("close", &o_move::close);
  // This dianji takes the index of the tab to choose, whereas the one registered for app takes no
  // argument.
  r.add<Types>("Types").field("zm", &Types::zm).field("types", &Types::types).method("dianji", &Types::dianji);
  // Dots stand for the C++ namespaces in registered names.
  r.add<map3::pinyin_tiao>("map3.pinyin_tiao")
      .field("anim", &map3::pinyin_tiao::anim)
      .method("tiao", &map3::pinyin_tiao::tiao)
      .method("loop", &map3::pinyin_tiao::loop)
      .method("close", &map3::pinyin_tiao::close)
      .method("sound", &map3::pinyin_tiao::sound);
  r.add<map3::xingxing>("map3.xingxing").field("move", &map3::xingxing::move).field("AN", &map3::xingxing::AN);
  r.add<buttomClick>("buttomClick").method("buttonClick", &buttomClick::buttonClick);
  r.add<buttonOnclick>("buttonOnclick").field("button", &buttonOnclick::button);
  r.add<buttonKeyDown>("buttonKeyDown").field("sprite", &buttonKeyDown::sprite).field("button", &buttonKeyDown::button);
  r.add<game::river::shoot>("game.river.shoot")
      .field("fangxiang", &game::river::shoot::fangxiang)
      .field("F", &game::river::shoot::F)
      .field("perfab", &game::river::shoot::perfab);
  r.add<game::river::heye>("game.river.heye");
}

}  // namespace pinyin
