// pinyin-pack SRC_DIR OUT_DIR [--media DIR]... [--builtin DIR] [--types FILE [--scenes DIR]...]:
// packs every package source folder of SRC_DIR into OUT_DIR, taking the media the scenes name
// from the media folders in order, and reports every package's size and the content folder's.
// With --types (the app's type table, written by pinyin-types) the built-in templates, the scenes
// of each --scenes folder and every package's scene are first checked for the component types,
// fields and methods they name (tools/pack/Bindings.h); a fault fails the run.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "tools/pack/Bindings.h"
#include "tools/pack/Packer.h"

namespace {

std::string megabytes(uintmax_t bytes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return buf;
}

// What the resource host serves from the folder: packages, version files and the update
// metadata folders (the build tree may keep other things there).
uintmax_t servedSize(const std::filesystem::path& dir) {
  uintmax_t total = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) && (name.ends_with(".tesmo") || name.ends_with(".conf"))) {
      total += it->file_size(ec);
    } else if (it->is_directory(ec) && name.starts_with("packageFor")) {
      for (std::filesystem::recursive_directory_iterator sub(it->path(), ec), subEnd; !ec && sub != subEnd;
           sub.increment(ec))
        if (sub->is_regular_file(ec)) total += sub->file_size(ec);
    }
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  pinyin::pack::PackOptions options;
  std::string typesFile;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if ((a == "--media" || a == "--builtin" || a == "--types" || a == "--scenes") && i + 1 < argc) {
      if (a == "--media")
        options.mediaRoots.emplace_back(argv[++i]);
      else if (a == "--builtin")
        options.builtinDir = argv[++i];
      else if (a == "--types")
        typesFile = argv[++i];
      else
        options.sceneDirs.emplace_back(argv[++i]);
    } else {
      positional.emplace_back(a);
    }
  }
  if (positional.size() != 2 || (!options.sceneDirs.empty() && typesFile.empty())) {
    std::cerr
        << "usage: pinyin-pack SRC_DIR OUT_DIR [--media DIR]... [--builtin DIR] [--types FILE [--scenes DIR]...]\n";
    return 2;
  }
  const std::string& out = positional[1];
  try {
    if (!typesFile.empty()) {
      options.types = std::make_shared<pinyin::pack::TypeTable>(pinyin::pack::readTypeTable(typesFile));
      for (const auto& w : pinyin::pack::checkBuiltinBindings(options))
        std::cerr << "pinyin-pack: warning: " << w << "\n";
    }
    auto results = pinyin::pack::packAll(positional[0], out, options);
    int written = 0;
    uintmax_t packages = 0;
    for (const auto& r : results) {
      packages += r.size;
      for (const auto& w : r.warnings) std::cerr << "pinyin-pack: warning: " << w << "\n";
      if (r.packageWritten || r.versionWritten) {
        ++written;
        std::cout << "pinyin-pack: " << r.name << " version " << r.version << " sha256 " << r.sha256 << "\n";
      }
      std::cout << "pinyin-pack: " << r.name << " " << r.size << " bytes, " << r.media.size() << " media files\n";
      if (r.size > pinyin::pack::kPackageSizeGoal)
        std::cerr << "pinyin-pack: warning: " << r.name << " is " << megabytes(r.size) << ", over "
                  << megabytes(pinyin::pack::kPackageSizeGoal) << "\n";
      if (r.versionNotRaised)
        std::cerr << "pinyin-pack: warning: " << r.name << " changed but its version is still " << r.version
                  << "; apps holding version " << r.version << " keep their old copy\n";
    }
    std::cout << "pinyin-pack: " << results.size() << " packages in " << out << ", " << written << " updated; packages "
              << megabytes(packages) << ", served content " << megabytes(servedSize(out)) << "\n";
    return 0;
  } catch (const std::exception& e) {
    // A binding check reports every fault of a file, one a line.
    std::string_view what = e.what();
    while (!what.empty()) {
      size_t end = what.find('\n');
      std::cerr << "pinyin-pack: error: " << what.substr(0, end) << "\n";
      what = end == std::string_view::npos ? std::string_view{} : what.substr(end + 1);
    }
    return 1;
  }
}
