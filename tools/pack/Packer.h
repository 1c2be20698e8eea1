#pragma once
// Packs content package sources into NAME.tesmo archives and their NAMEVer.conf version files.
//
// A source folder NAME/ holds NAME.scene.json, the media the scene uses (any files, also in
// sub-folders) and optionally package.json {"version": N} (N a whole number >= 1, default 1).
// The archive holds every file of the folder except package.json and hidden files, plus the
// shared media the scene names, in sorted path order, so the same sources always give the same
// bytes.
//
// A reference is a string of the scene (outside {"ref": ...} object references) that begins with
// a media folder name and "/": "narration/sample/step_video", "letters/ba1", "art/duck". It is
// a path without extension, found as PATH.EXT (any resource extension the engine loads) first in
// the package folder, then in each media root in order (the repository's recorded or drawn files
// before generated ones), and packed under that name. A string beginning "framwork/" names a
// built-in resource, which must exist in the built-in folder when one is given. A reference
// found nowhere fails the package, naming the scene file and the reference.
//
// With the app's type table (PackOptions::types, see Bindings.h) every scene is also checked for
// the component types, fields and bindable methods it names; each fault is a line of the error,
// naming the scene file, the object and the member.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pinyin::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folders whose names begin a media reference.
const std::vector<std::string>& mediaFolders();

struct TypeTable;

struct PackOptions {
  std::vector<std::filesystem::path> mediaRoots;  // searched in order for referenced media
  std::filesystem::path builtinDir;               // built-in resources; empty: not checked
  std::shared_ptr<const TypeTable> types;         // the app's registered types; null: bindings not checked
  std::vector<std::filesystem::path> sceneDirs;   // built-in scene folders, checked by checkBuiltinBindings
};

// A lesson package should stay under this size.
constexpr uintmax_t kPackageSizeGoal = 5u * 1024 * 1024;

struct PackResult {
  std::string name;
  int version = 1;
  std::string sha256;                 // of the .tesmo file
  uintmax_t size = 0;                 // bytes of the .tesmo file
  std::vector<std::string> media;     // entries taken from the media roots
  bool packageWritten = false;        // false when the existing file already had these bytes
  bool versionWritten = false;        // false when the existing version file already had this text
  bool versionNotRaised = false;      // the content changed but the version number stayed the same
  std::vector<std::string> warnings;  // binding check: calls on objects the scene does not hold
};

std::string sha256Hex(std::span<const uint8_t> bytes);
// "version=N&sha256=HEX\n": "&" separates the entries of a version file.
std::string versionFileText(int version, const std::string& sha256);
// The version of package.json; 1 when the file does not exist.
int readManifestVersion(const std::filesystem::path& manifest);

// Packs one source folder into outDir/NAME.tesmo and outDir/NAMEVer.conf, writing each file
// (atomically, the package first) only when its content changed.
PackResult packPackage(const std::filesystem::path& sourceFolder, const std::filesystem::path& outDir,
                       const PackOptions& options = {});
// Checks against options.types the built-in templates (the JSON files under builtinDir shaped as
// an object tree) and the scenes (JSON files with an "objects" list) under each of sceneDirs.
// Throws PackError with a line per fault; returns the warnings. Does nothing without types.
std::vector<std::string> checkBuiltinBindings(const PackOptions& options);
// Packs every non-hidden sub-folder of sourceRoot, in name order.
std::vector<PackResult> packAll(const std::filesystem::path& sourceRoot, const std::filesystem::path& outDir,
                                const PackOptions& options = {});

}  // namespace pinyin::pack
