#pragma once
// Files served from the content folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace pinyin::server {

class StaticFiles {
 public:
  // Without a root nothing is found.
  explicit StaticFiles(std::optional<std::filesystem::path> root);

  // The regular file that the URL path (already percent-decoded, relative to the root)
  // names, or nullopt when it is missing, hidden (a part starting with "."), a folder,
  // or resolves (through "..", or a link) outside the root. Empty parts are skipped,
  // so "a//b" names "a/b".
  std::optional<std::filesystem::path> resolve(std::string_view urlPath) const;

  // Streams the file as the reply; the HTTP layer answers Range and HEAD requests from it.
  // Ranges are merged where they overlap or touch; none inside the file answers 416,
  // several still apart the whole file. False when the file cannot be read.
  static bool send(const std::filesystem::path &file, const httplib::Request &req, httplib::Response &res);

  bool enabled() const { return root_.has_value(); }

 private:
  std::optional<std::filesystem::path> root_;
};

// Content type by file extension, application/octet-stream when unknown.
std::string contentTypeFor(const std::filesystem::path &file);

}  // namespace pinyin::server
