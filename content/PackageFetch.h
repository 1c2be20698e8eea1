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
  std::string partFile;                           // the package's temporary file while it downloads

  float progress() const { return downloading && request ? request->downloadProgress() : 0; }
  // Ends the running request; a package download in progress also loses its temporary file.
  // For a check whose routine has been stopped (it does no cleanup of its own).
  void abort();
};


// Awaited by a component's routine. The package goes to a temporary file and is renamed into
// place only once complete (and its digest matches when the version file carries "sha256");
// the version file is written after it. On failure both local files are removed.
engine::Routine checkVersionAndDownload(engine::World* world, std::string name, std::shared_ptr<PackageFetch> fetch);

}  // namespace pinyin
