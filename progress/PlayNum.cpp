/*
 * Keeps the player's progress in typed fields and in playerdata, their text form, and syncs it
 * with the device store and the server. At start the defaults are laid down, the kept record is
 * put over them, and the server's copy is requested. A change goes into the fields, then through
 * keep to the device, and for a signed-in user on to PlayerUpload. Three flags govern the
 * exchange: loaded_ holds uploads back until a download was handled, dirty_ asks the running
 * upload for another round, and unsent_ marks changes the server has not confirmed.
 */
#include "progress/PlayNum.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Utf8.h"
#include "frame/globalData.h"
#include "net/ServerApi.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "progress/MyRoad.h"
#include "progress/PlayerRecordStore.h"
#include "progress/TipNum.h"

namespace pinyin {

std::string PlayNum::formatDay(int year, int month, int day) {
  // Month and day have no leading zeros, as in "2024年3月1日". Stored days are compared with this
  // text as strings, so a changed format would make each kept day look like a different one.
  return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

namespace {
std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}
}  // namespace

void PlayNum::start() {
  scenesName.clear();
  for (auto& l : lessonCatalogue()) scenesName.emplace_back(l.scene);
  std::time_t now = std::chrono::system_clock::to_time_t(world().time().now());
  std::tm local{};
  localtime_r(&now, &local);
  toDay = formatDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  AllPlayerDaTa = {"PlayeDay", "PlayNnm", "alreadyPlayscName", "canNnm", "iscanNnm", "isalreadyPlayscName",
                   "CuowuNum", "CuowuZi"};
  instance = this;
  world().dontDestroyOnLoad(&object());
  // The defaults must be in place before restore, which only overwrites the keys present in the
  // kept text.
  InitializePlayerDaTa();
  Setplayerdata();
  PlayerRecordStore kept(world().store());
  // The guest record is loaded even when a user is signed in, because signedOut brings it back
  // from memory.
  guest_ = kept.guest().value_or("");
  if (signedIn()) {
    if (auto own = kept.user(world().store().getString("openid"))) {
      if (restore(own->progress))
        unsent_ = own->unsent;
      else
        engine::Log::error("kept player record unreadable: starting from the default record");
    }
  } else if (!guest_.empty() && !restore(guest_)) {
    engine::Log::error("kept guest record unreadable: starting from the default record");
  }
  PlayerGetload();
}

bool PlayNum::restore(const std::string& progress) {
  // Entries are separated by "_" and a key from its value by "&", as in "PlayNnm&1_canNnm&2".
  auto entries = MyRoad::strigTodictionary(progress, "&", '_');
  if (!entries) return false;
  // newlayDaTa edits playerdata even when it then fails, so the whole map is saved for the way
  // back. The typed fields need no copy, since a failure leaves them alone.
  auto before = playerdata;
  for (auto& [k, v] : *entries) playerdata[k] = v;
  if (newlayDaTa()) return true;
  playerdata = before;
  return false;
}

void PlayNum::writeFields(const PlayNum& from, std::map<std::string, std::string>& to) {
  auto b = [](bool v) { return std::string(v ? "True" : "False"); };
  MyRoad::LayDictionary(to, "PlayeDay", from.PlayeDay);
  MyRoad::LayDictionary(to, "PlayNnm", std::to_string(from.PlayNnm));
  MyRoad::LayDictionary(to, "alreadyPlayscName", from.alreadyPlayscName);
  MyRoad::LayDictionary(to, "canNnm", std::to_string(from.canNnm));
  MyRoad::LayDictionary(to, "iscanNnm", b(from.iscanNnm));
  MyRoad::LayDictionary(to, "isalreadyPlayscName", b(from.isalreadyPlayscName));
  MyRoad::LayDictionary(to, "CuowuNum", std::to_string(from.CuowuNum));
  MyRoad::LayDictionary(to, "CuowuZi", from.CuowuZi);
}

std::string PlayNum::fieldsText() const {
  // Built from the typed fields and not from playerdata, because changes made by a guest reach
  // only the fields.
  std::map<std::string, std::string> fields;
  writeFields(*this, fields);
  return MyRoad::dictionaryTostring(fields, "&", "_");
}

void PlayNum::keep() {
  PlayerRecordStore kept(world().store());
  std::string text = fieldsText();
  if (signedIn()) {
    // The unsent mark is stored with the record, so it must be set before keep is called.
    kept.saveUser(world().store().getString("openid"), {text, unsent_});
  } else {
    guest_ = text;
    kept.saveGuest(text);
  }
}

bool PlayNum::addPlayed(const std::string& played) {
  // A lesson name is taken as digits followed by non-digits: "3ab12cd" splits into "3ab" and
  // "12cd". If "3ab" is already in the list, only "12cd" is appended.
  static const std::regex scene("[0-9]+[^0-9]+");
  bool added = false;
  for (auto it = std::sregex_iterator(played.begin(), played.end(), scene); it != std::sregex_iterator(); ++it) {
    if (alreadyPlayscName.find(it->str()) != std::string::npos) continue;
    alreadyPlayscName += it->str();
    added = true;
  }
  if (added) MyRoad::LayDictionary(playerdata, "alreadyPlayscName", alreadyPlayscName);
  return added;
}

void PlayNum::InitializePlayerDaTa() {
  PlayeDay.clear();
  PlayNnm = 0;
  alreadyPlayscName.clear();
  canNnm = 2;
  iscanNnm = true;
  isalreadyPlayscName = true;
  CuowuNum = 0;
  CuowuZi.clear();
  // The map is left empty here; callers follow up with Setplayerdata to fill it from the defaults.
  playerdata.clear();
}

void PlayNum::Setplayerdata() { writeFields(*this, playerdata); }

std::string PlayNum::progressText() const { return MyRoad::dictionaryTostring(playerdata, "&", "_"); }

std::string PlayNum::PlayerDaTa() {
  // The map is refreshed first, so the upload carries the current fields.
  Setplayerdata();
  nlohmann::ordered_json body;
  body["openid"] = world().store().getString("openid");
  body["progress"] = progressText();
  // Text that is not UTF-8 is sent with replacement characters rather than stopping the upload.
  return " " + body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool PlayNum::newlayDaTa() {
  // LayDictionary writes empty values as "null"; this turns them back before they are compared or
  // copied.
  for (auto& key : AllPlayerDaTa)
    if (auto it = playerdata.find(key); it != playerdata.end() && it->second == "null") it->second.clear();
  // The play count belongs to one day. A record from another day gets today's date and starts
  // again at 0, while the list of played lessons stays.
  if (playerdata["PlayeDay"] != toDay) {
    playerdata["PlayeDay"] = toDay;
    playerdata["PlayNnm"] = "0";
  }
  auto num = [&](const char* key) { return engine::parseInt32(playerdata[key]); };
  auto playNnm = num("PlayNnm"), can = num("canNnm"), cuowu = num("CuowuNum");
  // All numbers are checked before the first field is assigned, so a bad record never leaves the
  // fields half updated.
  if (!playNnm || !can || !cuowu) return false;
  alreadyPlayscName = playerdata["alreadyPlayscName"];
  PlayeDay = playerdata["PlayeDay"];
  PlayNnm = *playNnm;
  canNnm = *can;
  iscanNnm = MyRoad::StringToBool(playerdata["iscanNnm"]);
  isalreadyPlayscName = MyRoad::StringToBool(playerdata["isalreadyPlayscName"]);
  CuowuNum = *cuowu;
  CuowuZi = playerdata["CuowuZi"];
  return true;
}

bool PlayNum::signedIn() const { return !world().store().getString("u_id").empty(); }

void PlayNum::AddPlayNnm(std::string scName) {
  if (signedIn()) {
    if (!isFreeLesson(scName)) {
      // Free lessons do not count. With a limit of 2 the count goes from 1 to 2 and then stays
      // there; a count above a lowered limit is brought down to it.
      PlayNnm = PlayNnm < canNnm ? PlayNnm + 1 : canNnm;
      MyRoad::LayDictionary(playerdata, "PlayNnm", std::to_string(PlayNnm));
    }
    if (alreadyPlayscName.find(scName) == std::string::npos) {
      alreadyPlayscName += scName;
      MyRoad::LayDictionary(playerdata, "alreadyPlayscName", alreadyPlayscName);
    }
    // Marked and kept before the upload starts, so the change survives if the app ends before the
    // server has answered.
    unsent_ = true;
    keep();
    PlayerUpload();
  } else if (alreadyPlayscName.find(scName) == std::string::npos) {
    // A guest has no daily count and no upload; the lesson is only added to the list and kept on
    // the device.
    alreadyPlayscName += scName;
    keep();
  }
}

void PlayNum::changeSetting(int cannnm, bool iscannnm, bool isalreadyPlayscname) {
  isalreadyPlayscName = isalreadyPlayscname;
  canNnm = cannnm;
  iscanNnm = iscannnm;
  if (signedIn()) {
    MyRoad::LayDictionary(playerdata, "canNnm", std::to_string(canNnm));
    MyRoad::LayDictionary(playerdata, "iscanNnm", iscanNnm ? "True" : "False");
    MyRoad::LayDictionary(playerdata, "isalreadyPlayscName", isalreadyPlayscName ? "True" : "False");
    unsent_ = true;
    keep();
    PlayerUpload();
  } else {
    keep();
  }
}

void PlayNum::AddShizipinduData(int cuowuNum, std::string cuowuZi) {
  CuowuNum = cuowuNum;
  CuowuZi = std::move(cuowuZi);
  if (signedIn()) {
    MyRoad::LayDictionary(playerdata, "CuowuNum", std::to_string(CuowuNum));
    MyRoad::LayDictionary(playerdata, "CuowuZi", CuowuZi);
    unsent_ = true;
    keep();
    PlayerUpload();
  } else {
    keep();
  }
}

void PlayNum::resetSession() {
  // The routines are stopped before the flags are cleared, so neither can apply an old account's
  // data to the fresh record. The guest_ copy is deliberately not part of this reset.
  download_.stop();
  upload_.stop();
  uploading_ = false;
  dirty_ = false;
  loaded_ = false;
  unsent_ = false;
  uploadRetry_.reset();
  downloadRetry_.reset();
  InitializePlayerDaTa();
  Setplayerdata();
}

void PlayNum::signedOut() {
  resetSession();
  // The store was wiped with the account: the guest's own record comes back, on the device too.
  if (!guest_.empty() && restore(guest_)) PlayerRecordStore(world().store()).saveGuest(guest_);
}

// Starting from the defaults keeps a guest's progress out of the account's record, and with
// loaded_ cleared nothing is uploaded before that account's download.
void PlayNum::beginSignIn() { resetSession(); }

void PlayNum::PlayerUpload() {
  if (world().store().getString("openid").empty()) {
    engine::Log::info("玩家未登录，请先登录才能上传玩家数据");
    return;
  }
  // An upload now could replace the server's record with one that has not been merged with it. The
  // change is not lost: unsent_ sends it once the download is in.
  if (!loaded_) {
    engine::Log::warning("player record not loaded from the server yet: upload held back");
    return;
  }
  if (uploading_) {
    dirty_ = true;  // one more upload follows with the then-current record
    return;
  }
  upload_ = startRoutine(UpdatePlayedScenseList());
}

engine::Routine PlayNum::UpdatePlayedScenseList() {
  // Cleared however the routine ends: finished, stopped or failed.
  struct InFlight {
    // This refers to the member flag itself, so stopping the routine during a wait also makes
    // later uploads possible again.
    bool& flag;
    ~InFlight() { flag = false; }
  };
  uploading_ = true;
  InFlight inFlight{uploading_};
  do {
    // Cleared before the body is built: a change made during the wait sets it again and causes
    // another round with newer data.
    dirty_ = false;
    engine::Log::info("player数据开始上传=========");
    engine::HttpRequest r;
    r.method = "POST";
    r.url = api::insertGameUserProgress();
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = PlayerDaTa();
    auto reply = co_await httpRequest::call(world(), std::move(r), "player数据上传失败=========");
    if (reply.ok) {
      engine::Log::info("player数据上传成功=========");
      uploadRetry_.reset();
      // If something did change, unsent_ stays set and the loop sends the record again.
      if (!dirty_) {  // nothing changed while it was on its way: the server holds the record
        unsent_ = false;
        keep();
      }
    } else {
      double wait = uploadRetry_.next();
      engine::Log::warning("player record upload failed: retry in " + seconds(wait) + " s");
      co_await engine::realSeconds(wait);
      // Forces another round after the wait, which builds the body afresh and so includes changes
      // made in between.
      dirty_ = true;
    }
  } while (dirty_ && loaded_);
}

void PlayNum::PlayerGetload() {
  std::string openid = world().store().getString("openid");
  if (openid.empty()) {
    engine::Log::info("玩家未登录，请先登录才能下载玩家数据");
    return;
  }
  download_.stop();  // only the newest request's reply is applied
  download_ = startRoutine(getPlayedScenseList(openid));
}

engine::Routine PlayNum::getPlayedScenseList(std::string openid) {
  // Declared outside the loop because the reply is used after it.
  httpRequest::Reply reply;
  for (;;) {
    engine::HttpRequest r;
    r.url = api::getGaUserProgressByOpenid(openid);
    reply = co_await httpRequest::call(world(), std::move(r), "error: update played scenses error!",
                                       httpRequest::FailLog::Error);
    if (reply.ok) break;
    // Changes made meanwhile stay on the device and go up once this download is in.
    double wait = downloadRetry_.next();
    engine::Log::warning("player record download failed: retry in " + seconds(wait) + " s");
    co_await engine::realSeconds(wait);
  }
  downloadRetry_.reset();
  // The account may have changed during the request or a retry wait; another user's record must
  // not be applied.
  if (world().store().getString("openid") != openid) {
    engine::Log::warning("玩家数据下载的用户已不是当前用户，丢弃");
    co_return;
  }
  engine::Log::info("玩家数据下载成功===========");
  // An empty reply means the server has no record yet, so the local one becomes the first.
  if (reply.text.empty()) {
    engine::Log::info("玩家数据msg为空，重新上传新数据===============");
    PlayeDay = toDay;
    // Must be set before PlayerUpload, which would otherwise hold this very upload back.
    loaded_ = true;
    unsent_ = true;
    keep();
    PlayerUpload();
    co_return;
  }
  engine::Log::info("玩家数据msg===============" + engine::logExcerpt(reply.text));
  applyDownload(reply.text);
}

void PlayNum::applyDownload(const std::string& reply) {
  // Copied before newlayDaTa or the defaults overwrite the list; addPlayed below merges it back
  // in.
  const std::string local = alreadyPlayscName;
  bool ok = false;
  if (auto members = MyRoad::strigTodictionary(reply, ":", ',')) {
    auto it = members->find("\"progress\"");
    // The value with its quotes; a reply cut inside it (or a bare value) is not a record.
    const std::string* quoted = it != members->end() ? &it->second : nullptr;
    // The length test keeps a lone quote from passing as both the opening and the closing one.
    // From "PlayNnm&1_canNnm&2" in quotes, the inner text goes on to be split.
    if (quoted && quoted->size() >= 2 && quoted->front() == '"' && quoted->back() == '"' &&
        engine::validUtf8(*quoted)) {
      std::string progress = quoted->substr(1, quoted->size() - 2);
      if (auto entries = MyRoad::strigTodictionary(progress, "&", '_')) {
        auto before = playerdata;
        // The server's entries are laid over the local ones, so a key missing from the reply keeps
        // its local value.
        for (auto& [k, v] : *entries) playerdata[k] = v;
        ok = newlayDaTa();
        if (!ok) playerdata = before;
      }
    }
  }
  if (!ok) {
    engine::Log::error("玩家数据字典错误，请检查玩字典键名和家数据字典键名组是否一一对应");
    if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast("读取存档出错,请联系商家");
    // This also empties the list of played lessons, which is then refilled from the copy taken at
    // the top.
    InitializePlayerDaTa();
    Setplayerdata();
  }
  // The server's values win, but no lesson the child finished on this device is dropped.
  if (addPlayed(local)) unsent_ = true;
  loaded_ = true;
  // Kept before the upload, so the merged record is on the device whether or not the server can be
  // reached.
  keep();
  // Covers both lessons just merged in and changes that were held back while loaded_ was false.
  if (unsent_) PlayerUpload();
  if (auto* tips = TipNum::instance.get())
    if (world().activeScene()) tips->tipRenew(world().activeScene()->name());
}

}  // namespace pinyin
