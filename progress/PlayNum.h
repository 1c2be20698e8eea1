#pragma once
// The player record: played lessons, today's count, parental settings and wrong characters,
// mirrored on the app server for the signed-in user and kept on the device (PlayerRecordStore) for
// the signed-in child and for the guest.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "net/RetryBackoff.h"

namespace pinyin {

class PlayNum : public engine::Component {
 public:
  static inline engine::Ref<PlayNum> instance;

  std::string toDay;
  std::string PlayeDay;
  int PlayNnm = 0;
  std::string alreadyPlayscName;
  std::vector<std::string> scenesName;
  int canNnm = 2;
  bool iscanNnm = true;
  bool isalreadyPlayscName = true;
  int CuowuNum = 0;
  std::string CuowuZi;
  std::vector<std::string> AllPlayerDaTa;
  std::map<std::string, std::string> playerdata;

  void start() override;

  void InitializePlayerDaTa();
  void Setplayerdata();
  std::string PlayerDaTa();
  // Takes the fields back from playerdata; false when a count is not a number.
  bool newlayDaTa();
  void AddPlayNnm(std::string scName);
  void changeSetting(int cannnm, bool iscannnm, bool isalreadyPlayscname);
  void AddShizipinduData(int cuowuNum, std::string cuowuZi);
  void PlayerUpload();
  void PlayerGetload();

  // The progress text: every entry as key&value, joined by "_", in culture-aware key order.
  std::string progressText() const;
  // A download (or the empty-reply or reset path) has given this sign-in its record; until then
  // nothing is uploaded, so a record the app has not loaded is never overwritten.
  bool loaded() const { return loaded_; }
  // Sign-out (after the store was wiped): back to the guest's own record, written back to the
  // store, and the next sign-in must load again.
  void signedOut();
  // A new sign-in, whoever was signed in before: back to defaults with nothing loaded, and the
  // previous user's pending download and upload dropped.
  void beginSignIn();
  // True from the first upload until the server holds the record, retries included.
  bool uploadInFlight() const { return uploading_; }
  // The signed-in record holds changes the server has not confirmed yet.
  bool unsent() const { return unsent_; }

  static std::string formatDay(int year, int month, int day);

 private:
  engine::Routine UpdatePlayedScenseList();
  engine::Routine getPlayedScenseList(std::string openid);
  bool signedIn() const;
  void applyDownload(const std::string& reply);
  // Defaults, nothing loaded, no exchange pending.
  void resetSession();
  // Writes the record as it stands into the store: the signed-in child's, or the guest's.
  void keep();
  // Fields from a progress text kept on the device; false (fields unchanged) when it does not read.
  bool restore(const std::string& progress);
  // The progress text of the fields, playerdata left as it is.
  std::string fieldsText() const;
  static void writeFields(const PlayNum& from, std::map<std::string, std::string>& to);
  // Appends the lessons of `played` missing from alreadyPlayscName, in their order; true when any was.
  bool addPlayed(const std::string& played);

  bool loaded_ = false;
  bool uploading_ = false;
  bool dirty_ = false;
  bool unsent_ = false;
  std::string guest_;  // the guest's record, kept while a child is signed in
  RetryBackoff uploadRetry_, downloadRetry_;
  engine::RoutineHandle download_;
  engine::RoutineHandle upload_;
};

}  // namespace pinyin
