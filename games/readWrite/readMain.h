#pragma once
// The read and write page's controller: the read half's letter popup with previous and next, the
// page's audio, and the write half's letter pictures with the child's drawing.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace pinyin::readWrite {

enum class ButtomType { read = 0, write = 1 };

class readMain : public engine::Component {
 public:
  static engine::Ref<readMain> instance;

  engine::Ref<engine::SceneObject> readListParent, readPanel, prevButton, nextButton;
  int readIndex = 0;
  std::shared_ptr<engine::Sprite> readSp;
  std::shared_ptr<engine::AudioClip> readAd;
  engine::Ref<engine::SceneObject> writeListParent, writeRenderZm, drawLIstParent;
  int writeIndex = 0;

  void start() override;
  void onDestroy() override;

  void toggleReadAndWrite(int type);
  void getReadPrev();
  void getReadNext();
  void getWritePrev();
  void getWriteNext();
  void refreshPrevNextButton();
  void refreshReadPanel();
  void clearDraw();
  void startPlayAudio(std::shared_ptr<engine::AudioClip> clip);
  void stopPlayAudio();
  // The popup's close button: ends a recording or a playing clip and hides the popup.
  void closeReadPanel();
  // Makes item index of the read list current: its picture and clip, shown in the popup.
  void showReadItem(int index);
  int readCount() const;
  int writeCount() const;

 private:
  // Shows picture index of the write list and starts its writing.
  void showWriteItem(int index);
};

class toggoleReadWrite : public engine::Component {
 public:
  int type = static_cast<int>(ButtomType::read);
  void openScense();
};

namespace read {

class saveSound : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> zmSound;
  void onButnClick();
  // A drag that starts on a letter slides the strip.
  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;
};

class prevNext : public engine::Component {
 public:
  std::string type;  // "prev" or "next"
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override;
};

class playSound : public engine::Component {
 public:
  void play();
};

class openMicro : public engine::Component {
 public:
  void onBtnClick();
  void voiceChange();
  void voiceStop();
};

}  // namespace read

namespace write {

class prevNext : public engine::Component {
 public:
  std::string type;  // "prev" or "next"
  bool handlesPointer() const override { return true; }
  void onPointerDown(const engine::PointerEvent&) override;
};

}  // namespace write

}  // namespace pinyin::readWrite
