/*
 * Maps URL paths to files under one root folder and streams them as HTTP replies. resolve checks
 * the path and returns its canonical form; send opens that file, fits the requested ranges to its
 * size and leaves a reader behind for the HTTP layer to call. send is static and does not look at
 * the root, so give it paths that came from resolve.
 */
#include "server/static_files.hpp"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

namespace pinyin::server {

namespace fs = std::filesystem;

StaticFiles::StaticFiles(std::optional<fs::path> root) {
  // Stored in canonical form because resolve compares it, part by part, with other canonical
  // paths.
  if (root) root_ = fs::canonical(*root); // throws when the folder is missing
}

std::optional<fs::path> StaticFiles::resolve(std::string_view urlPath) const {
  if (!root_) return std::nullopt;
  fs::path path = *root_;
  std::size_t start = 0;
  // For "a//b" the parts are "a", "" and "b"; start then becomes 5, past the size of 4, and the
  // loop ends.
  while (start <= urlPath.size()) {
    std::size_t end = urlPath.find('/', start);
    if (end == std::string_view::npos) end = urlPath.size();
    std::string_view part = urlPath.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    // The dot test covers "." and ".." as well as hidden names. A backslash separates folders on
    // Windows, and a NUL would end the name early in system calls.
    if (part.front() == '.' || part.find('\\') != part.npos || part.find('\0') != part.npos)
      return std::nullopt;
    path /= std::string(part);
  }
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  // Compares whole path parts, not characters, so with root /srv/www the folder /srv/www2 does not
  // count as inside.
  auto [rootEnd, realIt] = std::mismatch(root_->begin(), root_->end(), real.begin(), real.end());
  if (rootEnd != root_->end()) return std::nullopt; // a link led outside the root
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

namespace {

// The HTTP layer trusts range ends it is given: clamp them to the file, drop ranges
// that start past its end, and tell whether any is left.
bool fitRanges(httplib::Ranges &ranges, std::size_t size) {
  // For a file of 100 bytes, 0-199 becomes 0-99, an open range from 90 becomes 90-99, and 100-150
  // is dropped. An empty file keeps no range.
  auto end = static_cast<ssize_t>(size);
  std::erase_if(ranges, [&](httplib::Range &r) {
    if (r.first < 0) return r.second <= 0 || size == 0; // suffix form "-N"
    if (r.first >= end) return true;
    if (r.second < 0 || r.second >= end) r.second = end - 1;
    return false;
  });
  return !ranges.empty();
}

} // namespace

bool StaticFiles::send(const fs::path &file, const httplib::Request &req, httplib::Response &res) {
  // Shared with the content provider, which reads the file after this function has returned.
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (!*in || ec) return false;
  if (!req.ranges.empty()) {
    // The request object belongs to the HTTP layer and is not const; its ranges are
    // adjusted here, before the layer applies them to the reply.
    auto &ranges = const_cast<httplib::Ranges &>(req.ranges);
    if (!fitRanges(ranges, static_cast<std::size_t>(size))) {
      // Cleared so that the layer does not apply the rejected ranges to the 416 reply.
      ranges.clear();
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      res.set_content("", "text/plain");
      return true;
    }
  }
  if (size == 0) {
    res.set_content("", contentTypeFor(file));
    return true;
  }
  res.set_content_provider(
      static_cast<std::size_t>(size), contentTypeFor(file),
      [in](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
        char buffer[64 * 1024];
        // A read that hit the end of the file leaves error flags set, and later reads would fail
        // without this.
        in->clear();
        in->seekg(static_cast<std::streamoff>(offset));
        // Sends at most 64 KiB per call; the layer calls again with the next offset until the
        // length is covered.
        std::size_t want = std::min(length, sizeof buffer);
        in->read(buffer, static_cast<std::streamsize>(want));
        std::streamsize got = in->gcount();
        // Nothing read, for example because the file shrank meanwhile, aborts the reply.
        if (got <= 0) return false;
        return sink.write(buffer, static_cast<std::size_t>(got));
      });
  return true;
}

std::string contentTypeFor(const fs::path &file) {
  static const std::map<std::string, std::string> types = {
      {".apk", "application/vnd.android.package-archive"},
      {".conf", "text/plain; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".gif", "image/gif"},
      {".htm", "text/html; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".jpeg", "image/jpeg"},
      {".jpg", "image/jpeg"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".mp3", "audio/mpeg"},
      {".mp4", "video/mp4"},
      {".ogg", "audio/ogg"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".tesmo", "application/octet-stream"},
      {".txt", "text/plain; charset=utf-8"},
      {".wav", "audio/wav"},
      {".webp", "image/webp"},
      {".zip", "application/zip"},
  };
  std::string ext = file.extension().string();
  // Takes unsigned char because std::tolower is undefined for negative values. ".JPG" finds
  // ".jpg".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

} // namespace pinyin::server
