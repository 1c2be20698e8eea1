#include "server/StaticFiles.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

#include "server/FileSpan.h"

namespace pinyin::server {

namespace fs = std::filesystem;

StaticFiles::StaticFiles(std::optional<fs::path> root) {
  if (root) root_ = fs::canonical(*root);  // throws when the folder is missing
}

std::optional<fs::path> StaticFiles::resolve(std::string_view urlPath) const {
  if (!root_) return std::nullopt;
  fs::path path = *root_;
  std::size_t start = 0;
  while (start <= urlPath.size()) {
    std::size_t end = urlPath.find('/', start);
    if (end == std::string_view::npos) end = urlPath.size();
    std::string_view part = urlPath.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part.front() == '.' || part.find('\\') != part.npos || part.find('\0') != part.npos) return std::nullopt;
    path /= std::string(part);
  }
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  auto [rootEnd, realIt] = std::mismatch(root_->begin(), root_->end(), real.begin(), real.end());
  if (rootEnd != root_->end()) return std::nullopt;  // a link led outside the root
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

namespace {

// The ranges as first and last byte within the file, sorted, with overlapping and
// adjacent ones merged; ranges that start past the end are dropped (the HTTP layer
// trusts the ends it is given).
httplib::Ranges fitRanges(const httplib::Ranges &asked, std::size_t size) {
  auto end = static_cast<ssize_t>(size);
  httplib::Ranges fitted;
  for (auto [first, last] : asked) {
    if (first < 0) {  // suffix form "-N"
      if (last <= 0 || size == 0) continue;
      first = std::max<ssize_t>(0, end - last);
      last = end - 1;
    }
    if (first >= end) continue;
    if (last < 0 || last >= end) last = end - 1;
    if (last < first) continue;
    fitted.emplace_back(first, last);
  }
  std::sort(fitted.begin(), fitted.end());
  httplib::Ranges merged;
  for (const auto &r : fitted) {
    if (!merged.empty() && r.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  return merged;
}

}  // namespace

bool StaticFiles::send(const fs::path &file, const httplib::Request &req, httplib::Response &res) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto open = std::make_shared<const OpenFile>(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  auto size = static_cast<std::size_t>(st.st_size);
  if (!req.ranges.empty()) {
    // The request object belongs to the HTTP layer and is not const; its ranges are
    // replaced here, before the layer applies them to the reply. It answers 206 for
    // ranges left, 200 for none.
    auto &ranges = const_cast<httplib::Ranges &>(req.ranges);
    ranges = fitRanges(ranges, size);
    if (ranges.empty()) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      res.set_content("", "text/plain");
      return true;
    }
    // Ranges that stay apart after merging get the whole file, once: the HTTP layer's
    // multipart replies give the wrong total length.
    if (ranges.size() > 1) ranges.clear();
  }
  if (size == 0) {
    res.set_content("", contentTypeFor(file));
    return true;
  }
  res.set_content_provider(
      size, contentTypeFor(file), [open](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
        if (FileSpanSink *spans = fileSpanSink()) {
          spans->add(open, offset, length);
          return sink.write(nullptr, length);
        }
        char buffer[ReplyOut::kReadChunk];
        ssize_t got = ::pread(open->fd(), buffer, std::min(length, sizeof buffer), static_cast<off_t>(offset));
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
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

}  // namespace pinyin::server
