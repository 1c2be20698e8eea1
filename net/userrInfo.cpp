/*
 * Shows the player's name and picture from the local store, then refreshes them from the server.
 * start draws what is stored before asking, so the panel has content while the request runs or
 * when it fails. A good answer is written to the store and drawn from there by the same
 * updateUserInfo, so the screen and the store agree.
 */
#include "net/userrInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "net/LoginFlow.h"
#include "net/ServerApi.h"
#include "net/httpRequest.h"
#include "net/utils.h"

namespace pinyin {

namespace {
bool tabletBuild() {
  return GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::VELKORA) ||
         GLOBAL_CONST::buildType == static_cast<int16_t>(BUILDTYPE::MIRANTHOS);
}
}  // namespace

void userrInfo::start() {
  // A reference that is already set wins; the lookup by path only fills a gap.
  if (!nickObj)
    if (auto* n = object().find("nickname/Text")) nickObj = n->getComponent<engine::Text>();
  if (!headObj)
    if (auto* h = object().find("head"))
      if (auto* first = h->child(0)) headObj = first->find("head");
  // Until this is set, onEnable sends nothing, so an enable that comes before start does not cause
  // a second request.
  started_ = true;
  updateUserInfo();
  getUserInfoByOpenid();
}

void userrInfo::onEnable() {
  if (started_) getUserInfoByOpenid();
}

void userrInfo::updateUserInfo() {
  auto& store = world().store();
  if (auto* n = nickObj.get()) {
    std::string name = store.getString("u_name");
    n->text = name.empty() ? "暂无昵称" : name;
  }
  auto* head = headObj.get();
  if (!head) return;
  if (tabletBuild()) {
    // Tablet builds take the picture from headUrl and never read the stored address.
    if (auto* img = head->getComponent<engine::Image>()) img->sprite = headUrl;
    return;
  }
  std::string url = store.getString("u_weixinheadimgurl");
  if (url.empty()) return;
  if (auto* u = utils::instance.get()) u->starDownLoadIamge(url, head);
}

void userrInfo::getUserInfoByOpenid() {
  std::string openid = world().store().getString("openid");
  if (openid.empty()) {
    engine::Log::info("更新用户信息失败！openid空");
    return;
  }
  startRoutine(refresh(openid));
}

engine::Routine userrInfo::refresh(std::string openid) {
  engine::HttpRequest r;
  r.url = api::getUserByOpenid(openid);
  auto reply = co_await httpRequest::call(world(), std::move(r), "更新用户信息失败！");
  if (!reply.ok) co_return;
  auto j = nlohmann::json::parse(reply.text, nullptr, false);
  // Parsing without exceptions yields a discarded value for bad text, which is not an array and so
  // is caught here as well.
  if (!j.is_array() || j.empty()) {
    engine::Log::warning("更新用户信息失败！用户数据为空或无法读取");
    co_return;
  }
  const auto& user = j[0];
  bool tablet = tabletBuild();
  // On tablet builds the openid is shown as the name, and the picture address may be missing.
  auto name = login::textMember(user, tablet ? "openid" : "nickname");
  auto url = login::textMember(user, "url");
  auto star = login::textMember(user, "star");
  // Checked in full before the first write, so an incomplete record leaves the stored values as
  // they were.
  if (!name || !star || (!tablet && !url)) {
    engine::Log::warning("更新用户信息失败！用户数据缺少字段");
    co_return;
  }
  auto& store = world().store();
  // A sign-out or another sign-in while the request ran: this answer is someone else's.
  if (store.getString("openid") != openid) co_return;
  store.setString("u_name", *name);
  if (!tablet) store.setString("u_weixinheadimgurl", *url);
  store.setString("u_score", *star);
  updateUserInfo();
}

}  // namespace pinyin
