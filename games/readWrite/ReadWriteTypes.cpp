/*
 * Registers the read and write components under their full dotted names, linking text keys to
 * member pointers so that fields and methods can be reached by name. It needs nothing but the
 * registry passed in and creates no components itself. The keys repeat the members' spelling
 * exactly, odd ones included, and must stay in step with whatever names them.
 */
#include "games/readWrite/ReadWriteTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/readWrite/main.h"
#include "games/readWrite/read/microCallback.h"
#include "games/readWrite/readMain.h"
#include "games/readWrite/write/writePad.h"

namespace pinyin {

void registerReadWriteTypes(engine::TypeRegistry& r) {
  // Four tuning values and no methods: this component offers nothing to call by name.
  r.add<readWrite::main>("pinyin.readWrite.main")
      .field("zmSizeW", &readWrite::main::zmSizeW)
      .field("adsoDelayTime", &readWrite::main::adsoDelayTime)
      .field("addApeed", &readWrite::main::addApeed)
      .field("speed", &readWrite::main::speed);
  using readWrite::readMain;
  // The objects and buttons come in as fields, while the methods are the steps a button can name:
  // switching between reading and writing, paging either list, clearing the drawing, stopping the
  // audio and closing the panel.
  r.add<readMain>("pinyin.readWrite.readMain")
      .field("readListParent", &readMain::readListParent)
      .field("readPanel", &readMain::readPanel)
      .field("prevButton", &readMain::prevButton)
      .field("nextButton", &readMain::nextButton)
      .field("writeListParent", &readMain::writeListParent)
      .field("writeRenderZm", &readMain::writeRenderZm)
      .field("drawLIstParent", &readMain::drawLIstParent)
      .method("toggleReadAndWrite", &readMain::toggleReadAndWrite)
      .method("getReadPrev", &readMain::getReadPrev)
      .method("getReadNext", &readMain::getReadNext)
      .method("getWritePrev", &readMain::getWritePrev)
      .method("getWriteNext", &readMain::getWriteNext)
      .method("clearDraw", &readMain::clearDraw)
      .method("stopPlayAudio", &readMain::stopPlayAudio)
      .method("closeReadPanel", &readMain::closeReadPanel);
  // Scene files set the buttons' "type" as "buttonType": there "type" names the component.
  r.add<readWrite::toggoleReadWrite>("pinyin.readWrite.toggoleReadWrite")
      .field("type", &readWrite::toggoleReadWrite::type)
      .field("buttonType", &readWrite::toggoleReadWrite::type)
      .method("openScense", &readWrite::toggoleReadWrite::openScense);
  r.add<readWrite::read::saveSound>("pinyin.readWrite.read.saveSound")
      .field("zmSound", &readWrite::read::saveSound::zmSound)
      .method("onButnClick", &readWrite::read::saveSound::onButnClick);
  // Both keys write the same member, so a file should set one of them. No method is registered, so
  // a click cannot be bound to this type by name.
  r.add<readWrite::read::prevNext>("pinyin.readWrite.read.prevNext")
      .field("type", &readWrite::read::prevNext::type)
      .field("buttonType", &readWrite::read::prevNext::type);
  r.add<readWrite::read::playSound>("pinyin.readWrite.read.playSound")
      .method("play", &readWrite::read::playSound::play);
  r.add<readWrite::read::openMicro>("pinyin.readWrite.read.openMicro")
      .method("onBtnClick", &readWrite::read::openMicro::onBtnClick)
      .method("voiceChange", &readWrite::read::openMicro::voiceChange)
      .method("voiceStop", &readWrite::read::openMicro::voiceStop);
  // Shares its class name with the reading one but is a separate type in the write namespace; the
  // dotted prefix keeps the two entries apart.
  r.add<readWrite::write::prevNext>("pinyin.readWrite.write.prevNext")
      .field("type", &readWrite::write::prevNext::type)
      .field("buttonType", &readWrite::write::prevNext::type);
  using readWrite::write::writePad;
  // Fields only, so nothing on the pad can be called by name.
  r.add<writePad>("pinyin.readWrite.write.writePad")
      .field("area", &writePad::area)
      .field("pen", &writePad::pen)
      .field("strokes", &writePad::strokes)
      .field("guide", &writePad::guide)
      .field("done", &writePad::done)
      .field("voiceGood", &writePad::voiceGood)
      .field("voiceAgain", &writePad::voiceAgain)
      .field("tolerance", &writePad::tolerance);
  // voiceChange is also registered on openMicro, so a caller has to pick the component as well as
  // the method name.
  r.add<readWrite::read::microCallback>("pinyin.readWrite.read.microCallback")
      .method("voiceChange", &readWrite::read::microCallback::voiceChange)
      .method("voiceCallback", &readWrite::read::microCallback::voiceCallback);
}

}  // namespace pinyin
