/*
 * Fills a ranking window from the server and closes it again. start() finds the window's parts,
 * hooks up the close button, and then either shows the sign-in tip, when no openid is stored, or
 * starts fill(). That routine fetches the entries, checks them all, and only then builds the rows
 * under content, which start() must have found.
 */
#include "net/top.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "net/LoginFlow.h"
#include "net/ServerApi.h"
#include "net/httpRequest.h"
#include "net/utils.h"

namespace pinyin {

namespace {
struct Row {
  std::string url, nickname, star;
};

// Prefers a Text on the named object itself and falls back to one among its children. A row
// lacking either is left unchanged.
void setLabel(engine::SceneObject& row, const char* name, const std::string& text) {
  if (auto* o = row.find(name)) {
    auto* t = o->getComponent<engine::Text>();
    if (!t) t = o->getComponentInChildren<engine::Text>(true);
    if (t) t->text = text;
  }
}
}  // namespace

void top::start() {
  closeObj = object().findDeep("Button_close");
  if (auto* parent = object().parent()) backMask = parent->find("hei");
  if (auto* list = object().findDeep("list")) content = list->find("Viewport/Content");
  if (auto* c = closeObj.get())
    if (auto* b = c->getComponent<engine::Button>()) b->onClick.addListener([this] { closeTop(); });
  signInTip = object().findDeep("signInTip");
  std::string openid = world().store().getString("openid");
  if (auto* tip = signInTip.get()) tip->setActive(openid.empty());
  if (openid.empty()) return;
  startRoutine(fill(openid));
}

void top::closeTop() {
  object().setActive(false);
  // The mask sits beside the window, not inside it, so hiding the window alone would leave it on
  // screen.
  if (auto* m = backMask.get()) m->setActive(false);
}

engine::Routine top::fill(std::string openid) {
  engine::HttpRequest r;
  r.url = api::getUserByJifen(openid);
  auto reply = co_await httpRequest::call(world(), std::move(r), "排行榜获取失败");
  if (!reply.ok) co_return;
  // With exceptions turned off, malformed text yields a discarded value, which is not an array and
  // so ends in the same branch as a reply of the wrong shape.
  auto j = nlohmann::json::parse(reply.text, nullptr, false);
  if (!j.is_array()) {
    engine::Log::warning("排行榜数据无法读取");
    co_return;
  }
  // Rows are gathered before any object is created, so one bad entry leaves the list unfilled
  // rather than half built.
  std::vector<Row> rows;
  for (auto& item : j) {
    auto url = login::textMember(item, "url"), nickname = login::textMember(item, "nickname"),
         star = login::textMember(item, "star");
    if (!url || !nickname || !star) {
      engine::Log::warning("排行榜数据无法读取");
      co_return;
    }
    rows.push_back({*url, *nickname, *star});
  }
  auto item = world().resources().load<engine::Template>("framwork/perfab/setting/top/item");
  auto* list = content.get();
  if (!item || !list) {
    engine::Log::error("排行榜条目模板或列表缺失");
    co_return;
  }
  // The list grows downwards from the top of its viewport.
  auto& ct = list->transform();
  ct.setAnchorMin({0, 1});
  ct.setAnchorMax({1, 1});
  ct.setPivot({0.5f, 1});
  ct.setAnchoredPosition({0, 0});
  float y = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::SceneObject* row = world().instantiate(*item, list);
    // A row that could not be created leaves no gap, because y grows only for placed rows; the
    // next one still shows its own rank.
    if (!row) continue;
    // The rank is the position in the reply, counted from 1; nothing is sorted here.
    setLabel(*row, "Serial", std::to_string(i + 1));
    setLabel(*row, "name", rows[i].nickname);
    setLabel(*row, "score", rows[i].star);
    if (auto* head = row->find("head"))
      if (auto* u = utils::instance.get()) u->starDownLoadIamge(rows[i].url, head);
    // Rows stack downwards from the top of the list; the list's scroll view shows those inside.
    auto& rt = row->transform();
    rt.setAnchorMin({0.5f, 1});
    rt.setAnchorMax({0.5f, 1});
    rt.setPivot({0.5f, 1});
    rt.setAnchoredPosition({0, -y});
    // Two rows of height 100 land at 0 and -100 and leave y at 200, which becomes the list's
    // height.
    y += rt.sizeDelta().y;
  }
  ct.setSizeDelta({0, y});
}

}  // namespace pinyin
