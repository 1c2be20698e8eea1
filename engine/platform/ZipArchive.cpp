/*
 * Wraps libzip for two jobs: reading single entries of an existing archive into memory, and
 * writing a new archive from entries held in memory. One name check serves both directions, so a
 * name it refuses is neither listed, found nor added. A read turns the name into an index,
 * compares the size the directory gives with the limits, then inflates in chunks while a total
 * shared by all reads of that archive grows. The writer only collects until its single close,
 * which lends its buffers to libzip for the write.
 */
#include "engine/platform/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <system_error>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

// Refuses NUL because names reach libzip as C strings: "a\0b" would be looked up as "a". Only a
// whole segment equal to ".." counts, so "a/../b" fails while "a..b" passes.
bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // With <= the segment after the last '/' is looked at too; for "a/" it is empty and passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

// The message belongs to err, so it is copied before zip_error_fini releases it.
std::string zipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::filesystem::path& file, std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    setError(error, file.string() + ": " + zipErrorText(code));
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. The new object owns the handle.
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

// Frees the handle without writing anything back.
ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::vector<std::string> ZipArchive::entries() const {
  std::vector<std::string> names;
  zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) continue;
    std::string_view view(name);
    // A trailing '/' marks a folder entry.
    if (view.ends_with('/') || !isSafeEntryName(view)) continue;
    names.emplace_back(view);
  }
  return names;
}

// Index of a file entry, or -1 when the name is refused, names a folder or is not found. The
// temporary string adds the terminating NUL that a string_view need not have.
int64_t ZipArchive::locate(std::string_view name) const {
  if (!isSafeEntryName(name) || name.ends_with('/')) return -1;
  return zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_ENC_GUESS);
}

bool ZipArchive::has(std::string_view name) const { return locate(name) >= 0; }

std::optional<std::vector<uint8_t>> ZipArchive::read(std::string_view name, uint64_t maxBytes) const {
  zip_int64_t index = locate(name);
  if (index < 0) return std::nullopt;
  auto at = static_cast<zip_uint64_t>(index);
  zip_stat_t st;
  zip_stat_init(&st);
  // The size field means something only when its valid bit is set.
  if (zip_stat_index(archive_, at, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    Log::warning("zip: cannot stat " + std::string(name) + ": " + zip_strerror(archive_));
    return std::nullopt;
  }
  // The directory's size is only a claim: it bounds the read, the bytes inflated are counted.
  const uint64_t limit = std::min<uint64_t>(maxBytes, limits::kEntryBytes);
  // Turns down an entry by its stated size before anything is inflated. With the default maxBytes
  // the limit is kEntryBytes.
  if (st.size > limit) {
    Log::warning("zip: " + std::string(name) + " is larger than " + std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  zip_file_t* f = zip_fopen_index(archive_, at, 0);
  if (!f) {
    Log::warning("zip: cannot open " + std::string(name) + ": " + zip_strerror(archive_));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  // Reserves 1 MiB at most, so a large stated size costs no memory until that many bytes really
  // arrive.
  bytes.reserve(std::min<zip_uint64_t>(st.size, 1 << 20));
  uint8_t chunk[1 << 16];
  bool overTotal = false, overlong = false;
  // Leaves by break, not return, so f is closed on every path. A read error (n < 0) also ends the
  // loop and shows up below as a short size or a close code.
  for (;;) {
    zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
    if (n <= 0) break;
    if (bytes.size() + static_cast<size_t>(n) > st.size) {
      overlong = true;
      break;
    }
    // Counted across reads and never reset: reading an entry twice counts it twice, and once the
    // total is over the limit, later reads of non-empty entries fail as well.
    inflated_ += static_cast<uint64_t>(n);
    if (inflated_ > limits::kPackageBytes) {
      overTotal = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // Reading to the end lets libzip check the CRC; zip_fclose reports a mismatch.
  int closeCode = zip_fclose(f);
  if (overTotal) {
    Log::warning("zip: archive inflates to more than " + std::to_string(limits::kPackageBytes) + " bytes");
    return std::nullopt;
  }
  // Partial data is never handed out: the byte count must equal the stated size exactly.
  if (overlong || bytes.size() != st.size || closeCode != 0) {
    Log::warning("zip: cannot read " + std::string(name) + ": " +
                 (closeCode ? zipErrorText(closeCode) : std::string("size mismatch")));
    return std::nullopt;
  }
  return bytes;
}

ZipWriter::ZipWriter(std::filesystem::path file) : file_(std::move(file)) {}

// Copies the bytes, so the caller may free its own after the call. Names are compared exactly,
// case included.
bool ZipWriter::add(std::string_view name, std::span<const uint8_t> bytes) {
  if (closed_ || !isSafeEntryName(name) || name.ends_with('/')) return false;
  for (const auto& e : entries_)
    if (e.name == name) return false;
  entries_.push_back({std::string(name), std::vector<uint8_t>(bytes.begin(), bytes.end())});
  return true;
}

bool ZipWriter::close(std::string* error) {
  if (closed_) {
    setError(error, "already closed");
    return false;
  }
  // Set before any work, so a failed close cannot be tried again and add refuses from here on.
  closed_ = true;
  if (entries_.empty()) {
    // libzip removes the file instead of writing an archive with no entries; write the
    // 22-byte end-of-central-directory record ourselves.
    static const uint8_t empty[22] = {0x50, 0x4b, 0x05, 0x06};
    if (!files::writeAtomic(file_, std::span<const uint8_t>(empty, sizeof empty))) {
      setError(error, "cannot write " + file_.string());
      return false;
    }
    return true;
  }
  std::error_code ec;
  // An error here is not reported by itself; without the folder, the write that follows fails.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

  int code = 0;
  // ZIP_TRUNCATE ignores what an old file holds. The entries are written out in zip_close, not
  // here.
  zip_t* archive = zip_open(file_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    setError(error, file_.string() + ": " + zipErrorText(code));
    return false;
  }
  // text is a string of its own by the time it gets here, so it outlives the archive that
  // zip_strerror's pointer belongs to.
  auto failWith = [&](const std::string& text) {
    setError(error, file_.string() + ": " + text);
    zip_discard(archive);
    return false;
  };
  // The buffers stay alive in entries_ until zip_close has read them.
  for (const auto& e : entries_) {
    // The last argument 0 leaves the buffer's ownership with entries_.
    zip_source_t* src = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    if (!src) return failWith(zip_strerror(archive));
    zip_int64_t index = zip_file_add(archive, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A successful zip_file_add takes over src; after a failed one it is still ours to free.
      zip_source_free(src);
      return failWith(zip_strerror(archive));
    }
    // A fixed time (1980-01-01 00:00, DOS format) keeps the archive a function of its entries.
    if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, (1 << 5) | 1, 0) != 0)
      return failWith(zip_strerror(archive));
  }
  // A failed zip_close leaves the handle open, so failWith must still discard it; a successful one
  // has freed it.
  if (zip_close(archive) != 0) return failWith(zip_strerror(archive));
  entries_.clear();
  return true;
}

}  // namespace engine
