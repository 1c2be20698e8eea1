/*
 * Fills the type registry with the practice game components, so that fields can be set and methods
 * called by text name. Each entry pairs a string with a member pointer, and the string is the key:
 * renaming the C++ member leaves it alone, while changing the string breaks whoever looks it up.
 * The runner and shizipindu games add their own types through the two calls at the end.
 */
#include "games/GamesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/pindu/pindu_ShengDiao.h"
#include "games/pindu/pindu_text.h"
#include "games/pindu/pindu_yes.h"
#include "games/pindu/pindu_zimu.h"
#include "games/practiceBtnClick.h"
#include "games/runner/RunnerTypes.h"
#include "games/shizipindu/ShizipinduTypes.h"

namespace pinyin {

void registerGamesTypes(engine::TypeRegistry& r) {
  // The second type argument is the base class that practiceBtnClick derives from.
  r.add<practiceBtnClick, mapBtnClick>("practiceBtnClick").method("openPractice", &practiceBtnClick::openPractice);
  r.add<pindu_text>("pindu_text");
  r.add<pindu::pindu_zimu>("pindu.pindu_zimu").field("move", &pindu::pindu_zimu::move);
  using Table = std::vector<std::string>;
  using pindu::pindu_ShengDiao;
  // The tone tables are inherited from ToneTables, so these member pointers have the base class's
  // type; naming Table spells out the field type. text is declared in the class itself and needs
  // no such help.
  r.add<pindu_ShengDiao>("pindu.pindu_ShengDiao")
      .field("text", &pindu_ShengDiao::text)
      .field<Table>("DanYunMu", &pindu_ShengDiao::DanYunMu)
      .field<Table>("DanYunMu_ShengDiao1", &pindu_ShengDiao::DanYunMu_ShengDiao1)
      .field<Table>("DanYunMu_ShengDiao2", &pindu_ShengDiao::DanYunMu_ShengDiao2)
      .field<Table>("DanYunMu_ShengDiao3", &pindu_ShengDiao::DanYunMu_ShengDiao3)
      .field<Table>("DanYunMu_ShengDiao4", &pindu_ShengDiao::DanYunMu_ShengDiao4)
      .field<Table>("ShuangYunMu", &pindu_ShengDiao::ShuangYunMu)
      .field<Table>("ShuangYunMu_ShengDiao1", &pindu_ShengDiao::ShuangYunMu_ShengDiao1)
      .field<Table>("ShuangYunMu_ShengDiao2", &pindu_ShengDiao::ShuangYunMu_ShengDiao2)
      .field<Table>("ShuangYunMu_ShengDiao3", &pindu_ShengDiao::ShuangYunMu_ShengDiao3)
      .field<Table>("ShuangYunMu_ShengDiao4", &pindu_ShengDiao::ShuangYunMu_ShengDiao4)
      .method("OnMouseDown", &pindu_ShengDiao::onMouseDown);
  // zi, zimu and zimuParents are left out because start fills them from the children of Zi and
  // ZiMu.
  r.add<pindu::pindu_yes>("pindu.pindu_yes")
      .field("Zi", &pindu::pindu_yes::Zi)
      .field("ZiMu", &pindu::pindu_yes::ZiMu)
      .field("text", &pindu::pindu_yes::text)
      .field("Yes", &pindu::pindu_yes::Yes)
      .field("No", &pindu::pindu_yes::No)
      .field("TgameObject", &pindu::pindu_yes::TgameObject)
      .field("FgameObject", &pindu::pindu_yes::FgameObject)
      .method("OnMouseDown", &pindu::pindu_yes::onMouseDown)
      .method("Yes_AudioPlay", &pindu::pindu_yes::Yes_AudioPlay)
      .method("Yes_Next", &pindu::pindu_yes::Yes_Next)
      .method("No_AudioPlay", &pindu::pindu_yes::No_AudioPlay)
      .method("No_begin", &pindu::pindu_yes::No_begin);
  r.add<pindu::pindu_no>("pindu.pindu_no")
      .field("text", &pindu::pindu_no::text)
      .field("ZiMu", &pindu::pindu_no::ZiMu)
      .method("OnMouseDown", &pindu::pindu_no::onMouseDown);
  registerRunnerTypes(r);
  registerShizipinduTypes(r);
}

}  // namespace pinyin
