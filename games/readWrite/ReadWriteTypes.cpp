#include "games/readWrite/ReadWriteTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/readWrite/main.h"
#include "games/readWrite/read/microCallback.h"

namespace pinyin {

void registerReadWriteTypes(engine::TypeRegistry& r) {
  r.add<readWrite::main>("pinyin.readWrite.main")
      .field("zmSizeW", &readWrite::main::zmSizeW)
      .field("adsoDelayTime", &readWrite::main::adsoDelayTime)
      .field("addApeed", &readWrite::main::addApeed)
      .field("speed", &readWrite::main::speed);
  r.add<readWrite::read::microCallback>("pinyin.readWrite.read.microCallback")
      .method("voiceChange", &readWrite::read::microCallback::voiceChange)
      .method("voiceCallback", &readWrite::read::microCallback::voiceCallback);
}

}  // namespace pinyin
