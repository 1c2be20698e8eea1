// pinyin-pack SRC_DIR OUT_DIR: packs every package source folder of SRC_DIR into OUT_DIR.
#include <iostream>

#include "tools/pack/Packer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pinyin-pack SRC_DIR OUT_DIR\n";
    return 2;
  }
  try {
    auto results = pinyin::pack::packAll(argv[1], argv[2]);
    int written = 0;
    for (const auto& r : results) {
      if (r.packageWritten || r.versionWritten) {
        ++written;
        std::cout << "pinyin-pack: " << r.name << " version " << r.version << " sha256 " << r.sha256 << "\n";
      }
      if (r.versionNotRaised)
        std::cerr << "pinyin-pack: warning: " << r.name << " changed but its version is still " << r.version
                  << "; apps holding version " << r.version << " keep their old copy\n";
    }
    std::cout << "pinyin-pack: " << results.size() << " packages in " << argv[2] << ", " << written << " updated\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "pinyin-pack: error: " << e.what() << "\n";
    return 1;
  }
}
