/*
 * Keeps the current letter of two lists, one for reading and one for writing, and moves through
 * them for the page's buttons. The small components here hold no page state: they look up
 * readMain::instance on each event and do nothing while it is null. On the read side an index
 * change also updates the picture and clip, which the popup and the play button then use; on the
 * write side it passes the letter's key to the writing pad. Playback and recording exclude each
 * other, as starting one first stops the other.
 */
#include "games/readWrite/readMain.h"

#include "content/readDown.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "games/readWrite/main.h"
#include "games/readWrite/write/writePad.h"
#include "lessonkit/microContrl.h"

namespace pinyin::readWrite {

engine::Ref<readMain> readMain::instance;

namespace {
// A SpriteRenderer wins over an Image here and in setSprite(), so an object carrying both is read
// and written through the same component.
std::shared_ptr<engine::Sprite> spriteOf(engine::SceneObject* o) {
  if (!o) return nullptr;
  if (auto* sr = o->getComponent<engine::SpriteRenderer>()) return sr->sprite;
  if (auto* im = o->getComponent<engine::Image>()) return im->sprite;
  return nullptr;
}
void setSprite(engine::SceneObject* o, std::shared_ptr<engine::Sprite> s) {
  if (!o) return;
  if (auto* sr = o->getComponent<engine::SpriteRenderer>())
    sr->sprite = std::move(s);
  else if (auto* im = o->getComponent<engine::Image>())
    im->sprite = std::move(s);
}
void stopRecording() {
  if (auto* m = microContrl::instance.get()) m->stopRecorder();
}
}  // namespace

void readMain::start() {
  instance = this;
  refreshPrevNextButton();
  // The write page is the write half of this scene.
  if (readDown::openedPage == "xieyixie") toggleReadAndWrite(static_cast<int>(ButtomType::write));
  showWriteItem(writeIndex);
}

void readMain::onDestroy() {
  // The check keeps a page that has already taken over instance from being cleared by the old
  // one's destruction.
  if (instance.get() == this) instance = nullptr;
}

int readMain::readCount() const { return readListParent ? static_cast<int>(readListParent->childCount()) : 0; }
int readMain::writeCount() const { return writeListParent ? static_cast<int>(writeListParent->childCount()) : 0; }

void readMain::toggleReadAndWrite(int type) {
  const int readHalf = static_cast<int>(ButtomType::read), writeHalf = static_cast<int>(ButtomType::write);
  // Without this return an unknown type would match neither half and hide both.
  if (type != readHalf && type != writeHalf) return;
  if (auto* r = object().find("duyidu")) r->setActive(type == readHalf);
  if (auto* w = object().find("xieyixie")) w->setActive(type == writeHalf);
}

void readMain::refreshReadPanel() {
  // The picture sits on the first child of the first child of the first child of the first child.
  engine::SceneObject* o = readPanel.get();
  // Stops at the first missing level, leaving o null, which setSprite() ignores.
  for (int i = 0; i < 4 && o; ++i) o = o->child(0);
  setSprite(o, readSp);
}

void readMain::refreshPrevNextButton() {
  int count = readCount();
  // With 5 letters, index 4 gives 5 != 5, which is false, so the last letter has no next button.
  bool next = readIndex + 1 != count;
  if (auto* p = prevButton.get()) p->setActive(readIndex > 0);
  if (auto* n = nextButton.get()) n->setActive(next);
  engine::Log::info("数量" + std::to_string(readIndex) + "---" + std::to_string(count));
  engine::Log::info(std::string("数量") + (next ? "True" : "False"));
  refreshReadPanel();
}

void readMain::showReadItem(int index) {
  engine::SceneObject* item = readListParent ? readListParent->child(static_cast<size_t>(index)) : nullptr;
  if (!item) return;
  // Index, picture and clip are set before refreshPrevNextButton(), because that call ends by
  // drawing readSp into the popup.
  readIndex = index;
  readSp = spriteOf(item);
  auto* s = item->getComponent<read::saveSound>();
  // A letter without a saveSound clears the clip, so the previous letter's sound isn't kept.
  readAd = s ? s->zmSound : nullptr;
  // The buttons follow every move: no previous on the first letter, no next on the last.
  refreshPrevNextButton();
}

void readMain::getReadPrev() {
  if (readIndex > 0) showReadItem(readIndex - 1);
}

void readMain::getReadNext() {
  if (readIndex < readCount() - 1) {
    engine::Log::info("next");
    showReadItem(readIndex + 1);
  }
}

// Ink and progress go together: removing the lines without restarting the pad would leave it
// waiting for a later stroke over an empty picture.
void readMain::clearDraw() {
  if (engine::SceneObject* d = drawLIstParent.get())
    for (auto& c : d->children()) world().destroy(c.get());
  if (auto* pad = object().getComponentInChildren<write::writePad>(true)) pad->restart();
}

void readMain::showWriteItem(int index) {
  engine::SceneObject* item = writeListParent ? writeListParent->child(static_cast<size_t>(index)) : nullptr;
  if (!item) return;
  writeIndex = index;
  setSprite(writeRenderZm.get(), spriteOf(item));
  // The pictures are named "zm_" and their letter.
  std::string key = item->name().starts_with("zm_") ? item->name().substr(3) : item->name();
  // "zm_zh" gives the key "zh", for which the pad loads one guide per character.
  if (auto* pad = object().getComponentInChildren<write::writePad>(true)) pad->showLetter(key);
}

void readMain::getWritePrev() {
  // Clearing comes before the range check, so pressing previous on the first letter still wipes
  // the drawing and starts that letter again. getWriteNext() does the same on the last one.
  clearDraw();
  if (writeIndex > 0) showWriteItem(writeIndex - 1);
}

void readMain::getWriteNext() {
  clearDraw();
  if (writeIndex <= writeCount() - 2) showWriteItem(writeIndex + 1);
}

// One AudioSource on this object serves the whole page and is added on first use, so a new clip
// cuts off the one playing and stopPlayAudio() reaches whatever was started here.
void readMain::startPlayAudio(std::shared_ptr<engine::AudioClip> clip) {
  auto* a = object().getComponent<engine::AudioSource>();
  if (!a) {
    a = object().addComponent<engine::AudioSource>();
    a->playOnAwake = false;
  }
  if (a->isPlaying()) a->pause();
  a->setClip(std::move(clip));
  a->play();
}

void readMain::stopPlayAudio() {
  if (auto* a = object().getComponent<engine::AudioSource>()) a->stop();
}

void readMain::closeReadPanel() {
  stopRecording();
  stopPlayAudio();
  engine::Log::info("关闭读一读");
  if (auto* p = readPanel.get()) p->setActive(false);
}

void toggoleReadWrite::openScense() {
  // Switches halves within the open page; no scene is loaded.
  if (auto* m = readMain::instance.get()) m->toggleReadAndWrite(type);
}

namespace read {

void saveSound::onButnClick() {
  auto* m = readMain::instance.get();
  if (!m) return;
  stopRecording();
  engine::Log::info("tap name == " + object().name());
  // The sibling position serves as the list index, so the letters have to be direct children of
  // readListParent, in the order previous and next step through them.
  m->readIndex = object().siblingIndex();
  m->refreshPrevNextButton();
  m->readAd = zmSound;
  m->readSp = spriteOf(&object());
  // The refresh inside refreshPrevNextButton() ran with the old readSp, so the popup is drawn
  // again now that the tapped letter's picture is set.
  m->refreshReadPanel();
  if (auto* p = m->readPanel.get()) {
    engine::Log::info("readPanel" + p->name());
    p->setActive(true);
  }
}

void saveSound::onBeginDrag(const engine::PointerEvent& e) {
  // The search starts at the parent and climbs to the nearest strip. Begin and end must both be
  // passed on: begin sets the strip's isMouseEnter, and without the end it would never settle.
  if (auto* strip = object().parent() ? main::of(*object().parent()) : nullptr) strip->onBeginDrag(e);
}

void saveSound::onDrag(const engine::PointerEvent& e) {
  if (auto* strip = object().parent() ? main::of(*object().parent()) : nullptr) strip->onDrag(e);
}

void saveSound::onEndDrag(const engine::PointerEvent& e) {
  if (auto* strip = object().parent() ? main::of(*object().parent()) : nullptr) strip->onEndDrag(e);
}

void prevNext::onPointerDown(const engine::PointerEvent&) {
  auto* m = readMain::instance.get();
  if (!m) return;
  if (type == "prev") m->getReadPrev();
  if (type == "next") m->getReadNext();
}

void playSound::play() {
  // Stopped first, so the recorder isn't left running while the clip plays.
  stopRecording();
  if (auto* m = readMain::instance.get()) m->startPlayAudio(m->readAd);
}

void openMicro::onBtnClick() {
  if (auto* m = readMain::instance.get()) m->stopPlayAudio();
  // The two strings spell this class's own method names, so a rename has to change both places.
  if (auto* mic = microContrl::instance.get()) mic->starRecoder(&object(), "voiceChange", "voiceStop");
}

void openMicro::voiceChange() {
  if (auto* mic = microContrl::instance.get()) mic->openMicro_yes();
}

void openMicro::voiceStop() {
  if (auto* mic = microContrl::instance.get()) mic->openMicro_no();
}

}  // namespace read

namespace write {

void prevNext::onPointerDown(const engine::PointerEvent&) {
  auto* m = readMain::instance.get();
  if (!m) return;
  if (type == "prev") m->getWritePrev();
  if (type == "next") m->getWriteNext();
}

}  // namespace write

}  // namespace pinyin::readWrite
