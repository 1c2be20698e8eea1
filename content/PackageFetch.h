#pragma once
// The package check shared by the download panel and the page buttons: compare the host's
// version file with the local copy and download the package when needed.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "frame/localPackages.h"

namespace engine {
class World;
}

namespace pinyin {

struct PackageFetch {
  std::shared_ptr<engine::HttpTransfer> request;  // the running request (version file or package)
  bool versionCheckFailed = false;                // the host's version file could not be had
  bool downloading = false;                       // the package request is running
  bool ready = false;                             // the package is present and current enough to open
  std::string error;                              // why the download failed; empty otherwise
  bool storageFull = false;                       // the failure was the device's storage refusing a write
  std::string partFile;                           // the package's temporary file while it downloads

  float progress() const { return downloading && request ? request->downloadProgress() : 0; }
  // Ends the running request; a package download in progress also loses its temporary file.
  // For a check whose routine has been stopped (it does no cleanup of its own).
  void abort();
};

// True when both local files exist and, when the local version file carries "sha256", the
// package's digest matches it (hashed once, then remembered by the file's size and time).
bool packageVerified(engine::World& world, const std::string& name);
// Digests compared without regard to case; an empty one matches nothing.
bool sameDigest(const std::string& a, const std::string& b);

// Awaited by a component's routine. Leftover temporary files of the package are removed first.
// The package goes to a temporary file; once complete and its digest matches the version file's
// "sha256" (when it carries one), the version file is written and then the package renamed into
// place. A host version file that cannot be read is a failed check: a verified stored package
// still opens, nothing is downloaded. On failure both local files are removed, except when the
// device's storage refused a write (storageFull, for the caller to say so): then a verified stored
// package and its version file are kept and still open.
engine::Routine checkVersionAndDownload(engine::World* world, std::string name, std::shared_ptr<PackageFetch> fetch);

}  // namespace pinyin
