/*
 * Keeps the player's record in two forms, typed fields and the text dictionary playerdata, and
 * exchanges the latter with the server. A change sets the fields and, for a signed-in user, the
 * matching entries, then asks for an upload whose body is rebuilt from the fields. A download
 * travels the other way: applyDownload merges the reply into playerdata and newlayDaTa copies it
 * to the fields. loaded_ holds uploads back until a sign-in has its record, while uploading_ and
 * dirty_ fold changes made during a request into one following upload.
 */
#include "progress/PlayNum.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "frame/globalData.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Utf8.h"
#include "net/ServerApi.h"
#include "net/httpRequest.h"
#include "net/mySdk.h"
#include "progress/MyRoad.h"
#include "progress/TipNum.h"

namespace pinyin {

// Month and day are not zero-padded, so month 3, day 5 ends in "3月5日". newlayDaTa compares this
// text with the stored day for equality, so a changed format would make a stored day look like
// another one.
std::string PlayNum::formatDay(int year, int month, int day) {
  return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

// toDay has to be set before PlayerGetload, because handling the reply compares the stored day
// with it. The defaults are laid into playerdata first so that a download has a full set of
// entries to merge into.
void PlayNum::start() {
  scenesName.clear();
  // Catalogue order matters: TipNum pairs the lesson at each index with the mark at the same
  // index.
  for (auto& l : lessonCatalogue()) scenesName.emplace_back(l.scene);
  std::time_t now = std::chrono::system_clock::to_time_t(world().time().now());
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  toDay = formatDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The entries in which newlayDaTa turns "null" back into empty text.
  AllPlayerDaTa = {"PlayeDay", "PlayNnm", "alreadyPlayscName", "canNnm", "iscanNnm", "isalreadyPlayscName",
                   "CuowuNum", "CuowuZi"};
  instance = this;
  world().dontDestroyOnLoad(&object());
  InitializePlayerDaTa();
  Setplayerdata();
  PlayerGetload();
}

// This also empties playerdata, so the callers here follow it with Setplayerdata to fill the
// dictionary again.
void PlayNum::InitializePlayerDaTa() {
  PlayeDay.clear();
  PlayNnm = 0;
  alreadyPlayscName.clear();
  canNnm = 2;
  iscanNnm = true;
  isalreadyPlayscName = true;
  CuowuNum = 0;
  CuowuZi.clear();
  playerdata.clear();
}

// Overwrites just these eight entries. Other keys that came with a download stay in playerdata and
// go back to the server with the next upload.
void PlayNum::Setplayerdata() {
  // The spellings must be ones MyRoad::StringToBool accepts, since newlayDaTa reads them back
  // through it.
  auto b = [](bool v) { return std::string(v ? "True" : "False"); };
  MyRoad::LayDictionary(playerdata, "PlayeDay", PlayeDay);
  MyRoad::LayDictionary(playerdata, "PlayNnm", std::to_string(PlayNnm));
  MyRoad::LayDictionary(playerdata, "alreadyPlayscName", alreadyPlayscName);
  MyRoad::LayDictionary(playerdata, "canNnm", std::to_string(canNnm));
  MyRoad::LayDictionary(playerdata, "iscanNnm", b(iscanNnm));
  MyRoad::LayDictionary(playerdata, "isalreadyPlayscName", b(isalreadyPlayscName));
  MyRoad::LayDictionary(playerdata, "CuowuNum", std::to_string(CuowuNum));
  MyRoad::LayDictionary(playerdata, "CuowuZi", CuowuZi);
}

// With the default record the text begins "alreadyPlayscName&null_canNnm&2_CuowuNum&0".
std::string PlayNum::progressText() const { return MyRoad::dictionaryTostring(playerdata, "&", "_"); }

std::string PlayNum::PlayerDaTa() {
  // Refreshes the dictionary from the fields, so the body carries their values at the moment of
  // sending and empty texts are "null" again.
  Setplayerdata();
  nlohmann::ordered_json body;
  body["openid"] = world().store().getString("openid");
  body["progress"] = progressText();
  // Text that is not UTF-8 is sent with replacement characters rather than stopping the upload.
  return " " + body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool PlayNum::newlayDaTa() {
  for (auto& key : AllPlayerDaTa)
    if (auto it = playerdata.find(key); it != playerdata.end() && it->second == "null") it->second.clear();
  // A stored day other than toDay restarts the count: a record with PlayNnm "2" from an earlier
  // day comes back with 0 used.
  if (playerdata["PlayeDay"] != toDay) {
    playerdata["PlayeDay"] = toDay;
    playerdata["PlayNnm"] = "0";
  }
  auto num = [&](const char* key) { return engine::parseInt32(playerdata[key]); };
  auto playNnm = num("PlayNnm"), can = num("canNnm"), cuowu = num("CuowuNum");
  // The three counts are parsed before any field is assigned, so a bad number leaves the fields as
  // they were; playerdata may already have changed.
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

// Goes by u_id, whereas PlayerUpload and PlayerGetload check openid.
bool PlayNum::signedIn() const { return !world().store().getString("u_id").empty(); }

void PlayNum::AddPlayNnm(std::string scName) {
  if (signedIn()) {
    if (!isFreeLesson(scName)) {
      // The count stops at the allowance: with canNnm 2 it goes 0, 1, 2 and stays at 2. Free
      // lessons skip this but are still recorded as played below.
      PlayNnm = PlayNnm < canNnm ? PlayNnm + 1 : canNnm;
      MyRoad::LayDictionary(playerdata, "PlayNnm", std::to_string(PlayNnm));
    }
    // Played names are stored as one run without separators, such as "01a02o", and looked up as a
    // substring, so a replayed lesson is not added twice.
    if (alreadyPlayscName.find(scName) == std::string::npos) {
      alreadyPlayscName += scName;
      MyRoad::LayDictionary(playerdata, "alreadyPlayscName", alreadyPlayscName);
    }
    PlayerUpload();
  } else if (alreadyPlayscName.find(scName) == std::string::npos) {
    // Without a sign-in the name is kept in the field alone; playerdata is untouched and nothing
    // is sent.
    alreadyPlayscName += scName;
  }
}

// The fields change for everyone, so the access rules follow at once; only a signed-in user's
// choice is also laid into playerdata and uploaded.
void PlayNum::changeSetting(int cannnm, bool iscannnm, bool isalreadyPlayscname) {
  isalreadyPlayscName = isalreadyPlayscname;
  canNnm = cannnm;
  iscanNnm = iscannnm;
  if (signedIn()) {
    MyRoad::LayDictionary(playerdata, "canNnm", std::to_string(canNnm));
    MyRoad::LayDictionary(playerdata, "iscanNnm", iscanNnm ? "True" : "False");
    MyRoad::LayDictionary(playerdata, "isalreadyPlayscName", isalreadyPlayscName ? "True" : "False");
    PlayerUpload();
  }
}

// Replaces the earlier count and characters rather than adding to them.
void PlayNum::AddShizipinduData(int cuowuNum, std::string cuowuZi) {
  CuowuNum = cuowuNum;
  CuowuZi = std::move(cuowuZi);
  if (signedIn()) {
    MyRoad::LayDictionary(playerdata, "CuowuNum", std::to_string(CuowuNum));
    MyRoad::LayDictionary(playerdata, "CuowuZi", CuowuZi);
    PlayerUpload();
  }
}

void PlayNum::resetSession() {
  // Both routines are stopped before the record is reset, so a late reply for the previous user
  // cannot write into the fresh defaults.
  download_.stop();
  upload_.stop();
  uploading_ = false;
  dirty_ = false;
  loaded_ = false;
  InitializePlayerDaTa();
  Setplayerdata();
}

void PlayNum::signedOut() { resetSession(); }

// Starts no download itself; the caller follows with PlayerGetload, as the signedIn hook does.
void PlayNum::beginSignIn() { resetSession(); }

void PlayNum::PlayerUpload() {
  if (world().store().getString("openid").empty()) {
    engine::Log::info("玩家未登录，请先登录才能上传玩家数据");
    return;
  }
  if (!loaded_) {
    engine::Log::warning("player record not loaded from the server yet: upload held back");
    return;
  }
  // Several changes during one request cost a single further upload, because they all set the same
  // flag and the body is built only when that upload starts.
  if (uploading_) {
    dirty_ = true;  // one more upload follows with the then-current record
    return;
  }
  upload_ = startRoutine(UpdatePlayedScenseList());
}

engine::Routine PlayNum::UpdatePlayedScenseList() {
  // Cleared however the routine ends: finished, stopped or failed.
  struct InFlight {
    bool& flag;
    ~InFlight() { flag = false; }
  };
  uploading_ = true;
  InFlight inFlight{uploading_};
  do {
    // Cleared before the body is built: a change made while the reply is awaited sets it again and
    // brings another round. Clearing it after the wait would lose that change.
    dirty_ = false;
    engine::Log::info("player数据开始上传=========");
    engine::HttpRequest r;
    r.method = "POST";
    r.url = api::insertGameUserProgress();
    r.headers.emplace_back("Content-Type", "application/json");
    r.body = PlayerDaTa();
    auto reply = co_await httpRequest::call(world(), std::move(r), "player数据上传失败=========");
    // A failed reply is logged by the call and not repeated for its own sake; the record goes out
    // again with the next change.
    if (reply.ok) engine::Log::info("player数据上传成功=========");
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

// openid is a copy held by the coroutine, so it still names the user the request was made for when
// the reply arrives.
engine::Routine PlayNum::getPlayedScenseList(std::string openid) {
  engine::HttpRequest r;
  r.url = api::getGaUserProgressByOpenid(openid);
  auto reply = co_await httpRequest::call(world(), std::move(r), "error: update played scenses error!",
                                          httpRequest::FailLog::Error);
  // loaded_ is left as it was, so after a fresh sign-in uploads stay held back until a later
  // download gets through.
  if (!reply.ok) co_return;
  // The stored user can change during the wait; the reply then belongs to someone else and must
  // not touch the current record.
  if (world().store().getString("openid") != openid) {
    engine::Log::warning("玩家数据下载的用户已不是当前用户，丢弃");
    co_return;
  }
  engine::Log::info("玩家数据下载成功===========");
  if (reply.text.empty()) {
    engine::Log::info("玩家数据msg为空，重新上传新数据===============");
    PlayeDay = toDay;
    // Must come before PlayerUpload, which holds back anything while loaded_ is false.
    loaded_ = true;
    PlayerUpload();
    co_return;
  }
  engine::Log::info("玩家数据msg===============" + engine::logExcerpt(reply.text));
  applyDownload(reply.text);
}

// Reads the reply as plain text, not as parsed JSON: it is cut at commas and each piece at its
// first colon. In {"id":1,"progress":"canNnm&3_PlayNnm&1","x":2} the middle piece has the key
// "progress", quotes included, and its quoted value is then split into canNnm = 3 and PlayNnm = 1.
void PlayNum::applyDownload(const std::string& reply) {
  bool ok = false;
  if (auto members = MyRoad::strigTodictionary(reply, ":", ',')) {
    auto it = members->find("\"progress\"");
    // The value with its quotes; a reply cut inside it (or a bare value) is not a record.
    const std::string* quoted = it != members->end() ? &it->second : nullptr;
    if (quoted && quoted->size() >= 2 && quoted->front() == '"' && quoted->back() == '"' &&
        engine::validUtf8(*quoted)) {
      std::string progress = quoted->substr(1, quoted->size() - 2);
      if (auto entries = MyRoad::strigTodictionary(progress, "&", '_')) {
        auto before = playerdata;
        // A merge, not a replacement: keys the download does not mention keep their present
        // values.
        for (auto& [k, v] : *entries) playerdata[k] = v;
        ok = newlayDaTa();
        if (!ok) playerdata = before;
      }
    }
  }
  if (!ok) {
    engine::Log::error("玩家数据字典错误，请检查玩字典键名和家数据字典键名组是否一一对应");
    if (auto* sdk = mySdk::instance.get()) sdk->showAndroidToast("读取存档出错,请联系商家");
    InitializePlayerDaTa();
    Setplayerdata();
  }
  // Set after a rejected record too; the defaults then count as this sign-in's record and later
  // changes may be uploaded.
  loaded_ = true;
  // The map may have drawn its marks before the reply came, so they are renewed now; tipRenew
  // ignores other scenes.
  if (auto* tips = TipNum::instance.get())
    if (world().activeScene()) tips->tipRenew(world().activeScene()->name());
}

}  // namespace pinyin
