/*
 * Turns a package source folder into one zip archive plus a small version file, and checks JSON
 * bindings along the way. packPackage lists the folder, validates its scene, runs checkBindings
 * when a type table is given, then resolves the scene's references to extra files from the media
 * roots. The archive is built in a scratch file, hashed, and written out only when it differs from
 * the one already there. packAll repeats this for each subfolder, and checkBuiltinBindings runs
 * the same binding checks without packing. Failures surface as PackError; binding warnings are
 * returned to the caller.
 */
#include "tools/pack/Packer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"
#include "engine/resources/AssetDecoder.h"
#include "tools/pack/Bindings.h"

namespace pinyin::pack {
namespace fs = std::filesystem;

namespace {

const std::string kSceneSuffix = ".scene.json";
const std::string kManifest = "package.json";

// Tests each part of the relative path, so "a/.cache/b.png" counts as hidden although its file
// name does not start with a dot.
bool isHidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (part.string().starts_with(".")) return true;
  return false;
}

// Package names become file names and URL paths.
bool isValidName(const std::string& name) {
  // all_of is true for an empty string, hence the separate empty test. The ranges are spelled out
  // so the result does not depend on the locale, and '.' and '/' are refused.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
}

std::vector<uint8_t> readOrThrow(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  if (!bytes) throw PackError("cannot read " + file.string());
  return std::move(*bytes);
}

// Relative paths ('/'-separated) of the files to pack, sorted.
std::vector<std::string> listEntries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  if (ec) throw PackError("cannot list " + folder.string() + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) throw PackError("cannot list " + folder.string() + ": " + ec.message());
    fs::path rel = it->path().lexically_relative(folder);
    if (isHidden(rel)) {
      // isHidden would reject the children too, since it sees the whole relative path; this only
      // spares the walk through them.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory(ec)) continue;
    if (!it->is_regular_file(ec)) throw PackError("not a regular file: " + it->path().string());
    std::string name = rel.generic_string();
    // The name is relative to the folder, so only the manifest at the top is left out;
    // "sub/package.json" is packed like other files.
    if (name == kManifest) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

nlohmann::json checkScene(const std::string& name, std::span<const uint8_t> bytes, const fs::path& file) {
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into a PackError naming the file.
  auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw PackError(file.string() + ": not a JSON object");
  if (!j.contains("objects") || !j["objects"].is_array()) throw PackError(file.string() + ": no \"objects\" array");
  // The scene's own name may be absent, but when present it must equal the package name. A value
  // that is not a string compares unequal and is refused as well.
  if (j.contains("name") && j["name"] != name) throw PackError(file.string() + ": scene name must be \"" + name + "\"");
  return j;
}

// References with this prefix are looked up under builtinDir and are never added to the package.
const std::string kBuiltinPrefix = "framwork/";

bool isMediaReference(const std::string& s) {
  // The length test demands something after the slash: "art/cat" matches, "art/" (4 characters,
  // not more than 3 + 1) does not, and "artist/x" fails because its fourth character is not '/'.
  for (const auto& f : mediaFolders())
    if (s.size() > f.size() + 1 && s.starts_with(f) && s[f.size()] == '/') return true;
  return false;
}

// Every media and built-in reference of a scene, sorted, once each.
void collectReferences(const nlohmann::json& v, std::vector<std::string>& out) {
  // Strings are appended in visit order, repeats included; packPackage sorts them and drops
  // duplicates afterwards.
  if (v.is_object()) {
    // The value under a "ref" key is skipped with everything below it, so a string there is not
    // taken for a file to pack even if it looks like "art/cat".
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "ref") collectReferences(it.value(), out);
  } else if (v.is_array()) {
    for (const auto& e : v) collectReferences(e, out);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (isMediaReference(s) || s.starts_with(kBuiltinPrefix)) out.push_back(s);
  }
}

// The file PATH.EXT under root for the first resource extension that exists.
std::optional<std::string> findResource(const fs::path& root, const std::string& path) {
  std::error_code ec;
  // The order of assetExtensions decides when several files share a stem. The returned name keeps
  // the extension, so "art/cat" may come back as "art/cat.png".
  for (const auto& ext : engine::assetExtensions()) {
    std::string name = path + "." + ext;
    if (fs::is_regular_file(root / name, ec)) return name;
  }
  return std::nullopt;
}

// Refuses backslashes, a trailing slash and "." or ".." parts: "art/../x" fails on its second
// part.
bool safeReference(const std::string& ref) {
  if (ref.find('\\') != std::string::npos || ref.ends_with("/")) return false;
  for (const auto& part : fs::path(ref))
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

// JSON resources (templates, clips, controllers) the way a package's scene finds them: the
// package's own files, the media roots, then the built-in resources.
JsonLoader jsonLoader(const fs::path& ownFolder, const PackOptions& options) {
  // Folder and options are captured by value, so the loader stays usable after the caller's
  // arguments are gone.
  return [ownFolder, options](const std::string& path) -> std::optional<nlohmann::json> {
    if (path.empty() || !safeReference(path)) return std::nullopt;
    std::vector<fs::path> roots;
    if (!ownFolder.empty()) roots.push_back(ownFolder);
    // A built-in path skips the media roots, but the package's own folder is still tried first.
    if (!path.starts_with(kBuiltinPrefix))
      roots.insert(roots.end(), options.mediaRoots.begin(), options.mediaRoots.end());
    if (!options.builtinDir.empty()) roots.push_back(options.builtinDir);
    for (const auto& root : roots) {
      std::error_code ec;
      const fs::path file = root / (path + ".json");
      if (!fs::is_regular_file(file, ec)) continue;
      auto bytes = engine::files::readBytes(file);
      // An unreadable file lets the search go on to the next root, whereas one that does not parse
      // to an object ends it, so a broken file is not replaced by a namesake further down.
      if (!bytes) continue;
      auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) return std::nullopt;
      return j;
    }
    return std::nullopt;
  };
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// A JSON resource that may be a template: not a scene, sound length or video description.
bool isTemplateFileName(const std::string& name) {
  return name.ends_with(".json") && !name.ends_with(kSceneSuffix) && !name.ends_with(".clip.json") &&
         !name.ends_with(".video.json");
}

std::vector<fs::path> jsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw PackError("not a folder: " + dir.string());
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".")) {
      // Only the entry's own name is tested here, so without this call the files inside a hidden
      // folder would be collected.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec) && name.ends_with(".json")) files.push_back(it->path());
  }
  // A failed step ends the loop with the error still set, so a partial listing is never returned.
  if (ec) throw PackError("cannot list " + dir.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<std::string> checkBuiltinBindings(const PackOptions& options) {
  std::vector<std::string> faults, warnings;
  // Without a type table there is nothing to check against, and the result is empty.
  if (!options.types) return warnings;
  auto check = [&](const nlohmann::json& doc, bool isTemplate, const fs::path& file) {
    // Each file's own folder is the first place its templates and clips are looked for, as a
    // package's folder is in packPackage.
    auto report =
        checkBindings(doc, isTemplate, file.string(), *options.types, jsonLoader(file.parent_path(), options));
    faults.insert(faults.end(), report.faults.begin(), report.faults.end());
    warnings.insert(warnings.end(), report.warnings.begin(), report.warnings.end());
  };
  auto parse = [](const fs::path& file) {
    auto bytes = readOrThrow(file);
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  };
  if (!options.builtinDir.empty())
    for (const auto& file : jsonFilesUnder(options.builtinDir)) {
      if (!isTemplateFileName(file.filename().string())) continue;
      auto j = parse(file);
      if (looksLikeTemplate(j)) check(j, true, file);
    }
  for (const auto& dir : options.sceneDirs)
    for (const auto& file : jsonFilesUnder(dir)) {
      // Other JSON files may lie in these folders; whatever is not an object with an "objects"
      // list is passed over.
      auto j = parse(file);
      if (j.is_object() && j.contains("objects") && j["objects"].is_array()) check(j, false, file);
    }
  // Faults are gathered over all files first, so a single error lists every one of them.
  if (!faults.empty()) throw PackError(joinLines(faults));
  return warnings;
}

const std::vector<std::string>& mediaFolders() {
  // These are the first path parts that mark a scene string as media. Changing the list changes
  // which strings packPackage must resolve and pack.
  static const std::vector<std::string> folders{"art", "letters", "narration", "video"};
  return folders;
}

std::string sha256Hex(std::span<const uint8_t> bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &size, EVP_sha256(), nullptr) != 1) throw PackError("SHA-256 failed");
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  // Each byte gives two digits, high half first: 0x3f becomes "3f". The 32 bytes of SHA-256 make
  // 64 characters.
  for (unsigned int i = 0; i < size; ++i) {
    hex += digits[md[i] >> 4];
    hex += digits[md[i] & 0xf];
  }
  return hex;
}

// packPackage compares this text whole and by its "version=N&" start, so a change of format makes
// existing version files count as different.
std::string versionFileText(int version, const std::string& sha256) {
  return "version=" + std::to_string(version) + "&sha256=" + sha256 + "\n";
}

int readManifestVersion(const fs::path& manifest) {
  // A missing manifest, or one without "version", means version 1.
  if (!engine::files::exists(manifest)) return 1;
  auto bytes = readOrThrow(manifest);
  auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw PackError(manifest.string() + ": not a JSON object");
  if (!j.contains("version")) return 1;
  const auto& v = j["version"];
  // The upper bound keeps the value within int for the cast below. A float such as 2.0 is refused,
  // since only JSON integers pass.
  if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1'000'000'000)
    throw PackError(manifest.string() + ": \"version\" must be a whole number of 1 or more");
  return v.get<int>();
}

PackResult packPackage(const fs::path& sourceFolder, const fs::path& outDir, const PackOptions& options) {
  PackResult r;
  // A path ending in a slash has an empty file name, which the next check rejects.
  r.name = sourceFolder.filename().string();
  if (!isValidName(r.name)) throw PackError("bad package name (letters, digits, '_', '-'): " + sourceFolder.string());
  r.version = readManifestVersion(sourceFolder / kManifest);

  auto names = listEntries(sourceFolder);
  const std::string sceneEntry = r.name + kSceneSuffix;
  if (std::find(names.begin(), names.end(), sceneEntry) == names.end())
    throw PackError("missing scene file " + (sourceFolder / sceneEntry).string());
  for (const auto& n : names)
    if (n != sceneEntry && n.ends_with(kSceneSuffix))
      throw PackError("a package holds one scene; extra scene file " + (sourceFolder / n).string());

  // The shared media the scene names join the folder's own files.
  const fs::path sceneFile = sourceFolder / sceneEntry;
  auto scene = checkScene(r.name, readOrThrow(sceneFile), sceneFile);
  if (options.types) {
    // The scene, and the templates the folder holds (JSON files shaped as an object tree).
    const auto load = jsonLoader(sourceFolder, options);
    // Faults of the scene and of the folder's templates are collected together before throwing,
    // and nothing has been written to outDir at this point.
    auto report = checkBindings(scene, false, sceneFile.string(), *options.types, load);
    for (const auto& n : names) {
      if (!isTemplateFileName(n)) continue;
      auto bytes = readOrThrow(sourceFolder / n);
      auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
      if (!looksLikeTemplate(j)) continue;
      auto more = checkBindings(j, true, (sourceFolder / n).string(), *options.types, load);
      report.faults.insert(report.faults.end(), more.faults.begin(), more.faults.end());
      report.warnings.insert(report.warnings.end(), more.warnings.begin(), more.warnings.end());
    }
    if (!report.faults.empty()) throw PackError(joinLines(report.faults));
    r.warnings = std::move(report.warnings);
  }
  std::vector<std::string> refs;
  collectReferences(scene, refs);
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  std::vector<std::pair<std::string, fs::path>> sources;  // entry name -> file
  for (const auto& n : names) sources.emplace_back(n, sourceFolder / n);
  for (const auto& ref : refs) {
    if (!safeReference(ref)) throw PackError(sceneFile.string() + ": bad reference \"" + ref + "\"");
    if (ref.starts_with(kBuiltinPrefix)) {
      std::error_code ec;
      // Built-in references are only verified, and only when builtinDir is set. A folder of that
      // name is accepted as well as a file.
      if (!options.builtinDir.empty() && !findResource(options.builtinDir, ref) &&
          !fs::is_directory(options.builtinDir / ref, ec))
        throw PackError(sceneFile.string() + ": missing reference \"" + ref + "\" (no such built-in resource in " +
                        options.builtinDir.string() + ")");
      continue;
    }
    if (findResource(sourceFolder, ref)) continue;  // the folder's own file, already listed
    std::string looked = sourceFolder.string();
    bool found = false;
    // The first root holding the resource wins. The entry keeps its path relative to that root, so
    // the scene's reference still matches inside the package.
    for (const auto& root : options.mediaRoots) {
      if (auto name = findResource(root, ref)) {
        sources.emplace_back(*name, root / *name);
        r.media.push_back(*name);
        found = true;
        break;
      }
      looked += ", " + root.string();
    }
    if (!found) throw PackError(sceneFile.string() + ": missing reference \"" + ref + "\" (looked in " + looked + ")");
  }
  // Sorts by entry name, mixing shared media with the folder's own files, so the order in the
  // archive does not depend on where a file came from.
  std::sort(sources.begin(), sources.end());

  // Build into a hidden temporary file, then compare with what is there.
  const fs::path target = outDir / (r.name + ".tesmo");
  const fs::path versionFile = outDir / (r.name + "Ver.conf");
  const fs::path scratch = outDir / ("." + r.name + ".tesmo.pack");
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) throw PackError("cannot create " + outDir.string() + ": " + ec.message());
  engine::ZipWriter zip(scratch);
  for (const auto& [n, file] : sources) {
    auto bytes = readOrThrow(file);
    if (!zip.add(n, bytes)) throw PackError("cannot add entry " + n + " to " + r.name);
  }
  std::string err;
  if (!zip.close(&err)) throw PackError("cannot write package " + r.name + ": " + err);
  auto packed = engine::files::readBytes(scratch);
  // Removed before the read result is tested, so a failed read back does not leave the scratch
  // file behind.
  fs::remove(scratch, ec);
  if (!packed) throw PackError("cannot read back " + scratch.string());
  r.sha256 = sha256Hex(*packed);
  r.size = packed->size();

  // Stays false when the old package is absent or unreadable, which leads to a fresh write.
  bool same = false;
  if (engine::files::exists(target))
    if (auto old = engine::files::readBytes(target)) same = sha256Hex(*old) == r.sha256;
  if (!same) {
    if (!engine::files::writeAtomic(target, *packed)) throw PackError("cannot write " + target.string());
    r.packageWritten = true;
  }

  const std::string text = versionFileText(r.version, r.sha256);
  // Compared separately from the package: if an earlier run wrote the package but failed on this
  // file, the next run finds the package unchanged and still writes the version. An absent file
  // reads as empty and so always differs.
  const std::string oldText = engine::files::exists(versionFile) ? engine::files::readText(versionFile) : "";
  if (oldText != text) {
    // Set when the text changed under an unchanged number, for example version 2 with a new hash.
    // The closing "&" keeps version 1 from matching an old "version=12&".
    r.versionNotRaised = oldText.starts_with("version=" + std::to_string(r.version) + "&");
    if (!engine::files::writeAtomic(versionFile, text)) throw PackError("cannot write " + versionFile.string());
    r.versionWritten = true;
  }
  return r;
}

std::vector<PackResult> packAll(const fs::path& sourceRoot, const fs::path& outDir, const PackOptions& options) {
  std::error_code ec;
  if (!fs::is_directory(sourceRoot, ec)) throw PackError("not a folder: " + sourceRoot.string());
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(sourceRoot, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory() && !it->path().filename().string().starts_with(".")) folders.push_back(it->path());
  if (ec) throw PackError("cannot list " + sourceRoot.string() + ": " + ec.message());
  std::sort(folders.begin(), folders.end());
  std::vector<PackResult> results;
  // Packages are handled in path order and the first PackError stops the run; those packed before
  // it stay written.
  for (const auto& f : folders) results.push_back(packPackage(f, outDir, options));
  return results;
}

}  // namespace pinyin::pack
