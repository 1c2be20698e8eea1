// pinyin-types OUT.json: writes the app's type table, every type the app registers (the engine's
// and each system folder's, through the app's own registration table) with its scene-file fields
// and bindable methods (tools/pack/Bindings.h), for the packer's binding check. The file is
// written only when its text changes, so an unchanged table re-packs nothing.
#include <iostream>

#include "app/PinyinApp.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Files.h"
#include "tools/pack/Bindings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pinyin-types OUT.json\n";
    return 2;
  }
  engine::TypeRegistry registry;
  pinyin::registerAllTypes(registry);
  const std::string text = pinyin::pack::dumpTypes(registry).dump(1) + "\n";
  const std::filesystem::path out = argv[1];
  if (engine::files::exists(out) && engine::files::readText(out) == text) return 0;
  if (!engine::files::writeAtomic(out, text)) {
    std::cerr << "pinyin-types: cannot write " << out << "\n";
    return 1;
  }
  std::cout << "pinyin-types: " << registry.names().size() << " types in " << out.string() << "\n";
  return 0;
}
