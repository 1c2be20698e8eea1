/*
 * Drives the sign-in window, where a build-dependent page offers one of two SDK logins or a phone
 * number with a code. The login methods first ask agreed, and without the tick nudge plays the
 * animation and shows a hint. The phone path runs from getPhoneCode, which locks the code button
 * and starts the request, to phoneCodeOneKeyLogin, which checks the input and posts it. Two flags
 * guard against repeated clicks: iscanGetPhoneCode for the code request and dianji for the login
 * post. awake must have found the controls before start uses them.
 */
#include "net/wxAgree.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingOrder.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "net/LoginFlow.h"
#include "net/ServerApi.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "net/utils.h"

namespace pinyin {

namespace {
const engine::Color kCodeReady{0.35f, 0.84f, 0.15f, 1};
const engine::Color kCodeCounting{0.86f, 0.86f, 0.86f, 1};
const engine::Color kLabelCounting{1, 0.35f, 0.35f, 1};
const engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void wxAgree::awake() {
  panel = object().child(0);
  auto* p = panel.get();
  // Without a first child the remaining references stay unset, and the later methods test them for
  // null before use.
  if (!p) return;
  if (auto* t = p->findDeep("userToogle")) userToogle = t->getComponent<engine::Toggle>();
  load = object().find("load");
  weixin = p->findDeep("weixin");
  huawei = p->findDeep("huawei");
  phoneLoginPanel = p->findDeep("phone");
}

void wxAgree::start() {
  instance = this;
  world().dontDestroyOnLoad(&object().root());
  iscanGetPhoneCode = true;
  dianji = true;
  if (auto* t = userToogle.get()) t->setIsOn(false);
  switch (GLOBAL_CONST::buildType) {
    case static_cast<int16_t>(BUILDTYPE::WEIXIN):
      CtrlWindow(weixin.get());
      break;
    case static_cast<int16_t>(BUILDTYPE::HUAWEI):
      CtrlWindow(huawei.get());
      break;
    case static_cast<int16_t>(BUILDTYPE::VELKORA):
    case static_cast<int16_t>(BUILDTYPE::MIRANTHOS):
      CtrlWindow(phoneLoginPanel.get());
      break;
    default:
      engine::Log::error("当前buildType打包参数有问题");
  }
}

void wxAgree::togglewxpayPanel(bool val) {
  if (auto* p = panel.get()) p->setActive(val);
  // The canvas is set up at each opening, not once, so that it gets the camera that is the main
  // one at that time.
  if (val)
    if (auto* canvas = object().getComponent<engine::Canvas>()) {
      canvas->renderMode = engine::Canvas::CameraSpace;
      canvas->worldCamera = engine::Camera::main(world());
      canvas->sortingLayerName = "uiButtoms";
      canvas->sortingOrder = engine::SortingOrder::SystemDialog + 2 * engine::SortingOrder::Step;
    }
  // The tick is cleared on closing as well as on opening, so an earlier agreement does not carry
  // over to the next login.
  if (auto* t = userToogle.get()) t->setIsOn(false);
}

void wxAgree::CtrlWindow(engine::SceneObject* window) {
  // Exactly the given page stays visible. A null window hides all three, because null entries are
  // skipped and no other entry equals it.
  for (auto* w : {weixin.get(), huawei.get(), phoneLoginPanel.get()})
    if (w) w->setActive(w == window);
}

void wxAgree::ConnectUrlPrivacy() { world().app().openURL(GLOBAL_CONST::UrlPrivacy); }
void wxAgree::ConnectUrlUser() { world().app().openURL(GLOBAL_CONST::UrlUser); }

void wxAgree::showLoad(bool shown) {
  if (auto* l = load.get()) l->setActive(shown);
}

bool wxAgree::agreed() {
  auto* t = userToogle.get();
  // A missing toggle counts as not agreed, so login stays blocked.
  return t && t->isOn;
}

void wxAgree::nudge() {
  if (auto* p = panel.get())
    if (auto* a = p->getComponent<engine::Animator>()) a->setTrigger("dianji");
  login::toast("请勾选用户协议后登录");
}

void wxAgree::wxLogin() {
  // The tick has to be tested before togglewxpayPanel, which clears it.
  if (!agreed()) return nudge();
  showLoad(true);
  if (auto* sdk = mySdk::instance.get()) sdk->login(0);
  togglewxpayPanel(false);
}

void wxAgree::hwLogin() {
  if (!agreed()) return nudge();
  showLoad(true);
  if (auto* sdk = mySdk::instance.get()) sdk->login(1);
  togglewxpayPanel(false);
}

std::string wxAgree::typed(const char* field) const {
  auto* p = phoneLoginPanel.get();
  // Each step of the lookup may fail, and the result is then an empty string, which the callers
  // treat like an empty field.
  auto* f = p ? p->findDeep(field) : nullptr;
  auto* label = f ? f->find("Text") : nullptr;
  auto* text = label ? label->getComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

engine::SceneObject* wxAgree::codeButton() const {
  auto* p = phoneLoginPanel.get();
  return p ? p->findDeep("input_info_Button") : nullptr;
}

void wxAgree::getPhoneCode() {
  if (!iscanGetPhoneCode) return;
  std::string number = typed("Input_phone");
  if (!utils::IsPhoneOK(number)) return login::toast("请输入正确的手机号");
  // The button is locked before the request goes out, so further clicks are ignored while it is on
  // its way.
  changeCodeColor(false);
  startRoutine(requestCode(number));
}

engine::Routine wxAgree::requestCode(std::string number) {
  engine::HttpRequest r;
  r.url = api::getNewCodeByMobile(number, GLOBAL_CONST::buildType);
  auto reply = co_await httpRequest::call(world(), std::move(r), "验证码发送失败 " + login::masked(number) + ": ");
  if (reply.ok) {
    login::toast("验证码发送成功");
  } else {
    login::toast("验证码发送失败");
    // A failed request ends the countdown early, so the user can ask again at once rather than
    // after 60 seconds.
    changeCodeColor(true);
  }
}

void wxAgree::changeCodeColor(bool enabled) {
  iscanGetPhoneCode = enabled;
  // The running countdown is stopped before a new one may start; two at once would both write the
  // label.
  countdown_.stop();
  auto* button = codeButton();
  auto* image = button ? button->getComponent<engine::Image>() : nullptr;
  auto* labelObj = button ? button->child(0) : nullptr;
  auto* label = labelObj ? labelObj->getComponent<engine::Text>() : nullptr;
  if (enabled) {
    if (image) image->color = kCodeReady;
    if (label) {
      label->color = kWhite;
      label->text = "获取验证码";
    }
  } else {
    if (image) image->color = kCodeCounting;
    if (label) label->color = kLabelCounting;
    countdown_ = startRoutine(closeGetPhoneCode());
  }
}

engine::Routine wxAgree::closeGetPhoneCode() {
  // The label runs from "60s" to "1s", one step a second, and then the button is released. The
  // button is looked up again on every step because the routine holds no reference to it across
  // the wait.
  for (int count = 60; count > 0; --count) {
    auto* button = codeButton();
    if (auto* labelObj = button ? button->child(0) : nullptr)
      if (auto* label = labelObj->getComponent<engine::Text>()) label->text = std::to_string(count) + "s";
    co_await engine::seconds(1);
  }
  changeCodeColor(true);
}

void wxAgree::phoneCodeOneKeyLogin() {
  if (!agreed()) {
    engine::Log::info("未勾选用户协议");
    return nudge();
  }
  std::string number = typed("Input_phone");
  if (!utils::IsPhoneOK(number)) return login::toast("请输入正确的手机号");
  std::string code = typed("Input_info");
  if (code.empty()) return login::toast("请输入验证码");
  // A login post is still under way; its routine sets the flag again when it ends.
  if (!dianji) return;
  startRoutine(postPhoneCodeLogin(number, code));
}

engine::Routine wxAgree::postPhoneCodeLogin(std::string number, std::string code) {
  dianji = false;
  engine::HttpRequest r;
  r.method = "POST";
  r.url = api::updataByMobileCode(number, code);
  r.body = api::mobileCodeQuery(number, code);
  r.headers.emplace_back("Content-Type", "application/text");
  auto reply = co_await httpRequest::call(world(), std::move(r), "验证码登录=========");
  // A successful request with an empty body means that the code was wrong, so this case has to
  // come before the parsing.
  if (reply.ok && reply.text.empty()) {
    login::toast("验证码错误");
  } else if (reply.ok) {
    // Parsing is told not to throw: malformed text gives a discarded value, which is expected to
    // lead to the warning branch below.
    auto j = nlohmann::json::parse(reply.text, nullptr, false);
    auto id = login::textMember(j, "id"), openid = login::textMember(j, "openid");
    // Completion and closing of the panel happen only if both members are present and the store
    // accepted them.
    if (id && openid && login::store(world(), {*id, *openid, *openid, ""}, false)) {
      engine::Log::info("验证码登录成功 openid " + login::openidTail(*openid));
      login::complete(world(), "");  // the openid is the only name the reply has, and a credential
      togglewxpayPanel(false);
    } else {
      engine::Log::warning("验证码登录=========用户数据无法读取");
    }
  }
  // Reached after success, a wrong code and a failed request alike, so another attempt is
  // possible. The code button is released too, whatever was left of its countdown.
  dianji = true;
  changeCodeColor(true);
}

}  // namespace pinyin
