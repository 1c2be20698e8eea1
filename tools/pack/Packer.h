#pragma once
// Packs content package sources into NAME.tesmo archives and their NAMEVer.conf version files.
//
// A source folder NAME/ holds NAME.scene.json, the media the scene uses (any files, also in
// sub-folders) and optionally package.json {"version": N} (N a whole number >= 1, default 1).
// The archive holds every file of the folder except package.json and hidden files, in sorted
// path order, so the same sources always give the same bytes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pinyin::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackResult {
  std::string name;
  int version = 1;
  std::string sha256;             // of the .tesmo file
  bool packageWritten = false;    // false when the existing file already had these bytes
  bool versionWritten = false;    // false when the existing version file already had this text
  bool versionNotRaised = false;  // the content changed but the version number stayed the same
};

std::string sha256Hex(std::span<const uint8_t> bytes);
// "version=N&sha256=HEX\n": "&" separates the entries of a version file.
std::string versionFileText(int version, const std::string& sha256);
// The version of package.json; 1 when the file does not exist.
int readManifestVersion(const std::filesystem::path& manifest);

// Packs one source folder into outDir/NAME.tesmo and outDir/NAMEVer.conf, writing each file
// (atomically, the package first) only when its content changed.
PackResult packPackage(const std::filesystem::path& sourceFolder, const std::filesystem::path& outDir);
// Packs every non-hidden sub-folder of sourceRoot, in name order.
std::vector<PackResult> packAll(const std::filesystem::path& sourceRoot, const std::filesystem::path& outDir);

}  // namespace pinyin::pack
