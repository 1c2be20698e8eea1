/*
 * Finds the end of one HTTP request in a growing buffer, without keeping state between calls: the
 * caller passes all bytes from the request's start each time and gets a fresh answer. The header
 * is read line by line for the few fields that decide the framing, then the body is measured by
 * its declared length or by walking its chunks. While bytes are missing the frame stays partial,
 * but its header length and expect flag are already filled in once the header has ended.
 */
#include "server/RequestFrame.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace pinyin::server {

namespace {

// Limits how much may pile up while the newline of a chunk size or trailer line is still missing.
constexpr std::size_t kMaxChunkLine = 1024;

// `lower` must already be lower case, since only `text` is folded.
bool equalsLower(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The line starting at `at` without its end; nullopt when its "\n" has not arrived.
std::optional<std::string_view> lineAt(std::string_view bytes, std::size_t at, std::size_t &next) {
  // `next` is set only when a whole line is found; otherwise it keeps the caller's value.
  std::size_t nl = bytes.find('\n', at);
  if (nl == std::string_view::npos) return std::nullopt;
  next = nl + 1;
  std::string_view line = bytes.substr(at, nl - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

RequestFrame refuse(int status, std::string reason) {
  RequestFrame frame;
  frame.state = RequestFrame::State::refused;
  frame.status = status;
  frame.reason = std::move(reason);
  return frame;
}

std::optional<std::size_t> parseSize(std::string_view text, int base) {
  // Sixteen hex digits are at most 2^64 - 1, so the value does not wrap where size_t has 64 bits.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    // Signs, blanks and "0x" have no digit value and are refused. In base 16, "1a" gives 1, then 1
    // * 16 + 10 = 26.
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
  }
  return value;
}

// Frames a chunked body starting at `at`.
RequestFrame frameChunked(std::string_view bytes, RequestFrame frame, std::size_t maxBody) {
  std::size_t at = frame.headerLength;
  std::size_t body = 0;
  while (true) {
    std::size_t next = 0;
    auto line = lineAt(bytes, at, next);
    if (!line) {
      if (bytes.size() - at > kMaxChunkLine) return refuse(400, "chunk size line is too long");
      return frame;
    }
    // Chunk extensions after ";" are ignored; with no ";" the whole line is the size.
    std::string_view sizeText = trim(line->substr(0, line->find(';')));
    auto size = parseSize(sizeText, 16);
    if (!size) return refuse(400, "chunk size is not a number");
    at = next;
    if (*size == 0) break;
    body += *size;
    if (body > maxBody) return refuse(413, "body is larger than " + std::to_string(maxBody / 1024) + " KiB");
    if (bytes.size() < at + *size) return frame;
    at += *size;
    auto end = lineAt(bytes, at, next);
    // With no newline yet, a single byte may be the "\r" of a line end still on its way, so the
    // frame stays partial. Two bytes without a newline cannot be a line end.
    if (!end) return bytes.size() - at >= 2 ? refuse(400, "chunk is longer than its size") : frame;
    // Catches extra data before the line end: size 3 followed by "abcd" leaves "d" here.
    if (!end->empty()) return refuse(400, "chunk is longer than its size");
    at = next;
  }
  // Trailer lines up to a blank one.
  while (true) {
    std::size_t next = 0;
    auto line = lineAt(bytes, at, next);
    if (!line) {
      if (bytes.size() - at > kMaxChunkLine) return refuse(400, "chunk trailer is too long");
      return frame;
    }
    at = next;
    if (line->empty()) break;
  }
  frame.state = RequestFrame::State::complete;
  frame.length = at;
  return frame;
}

}  // namespace

RequestFrame frameRequest(std::string_view bytes, std::size_t maxHeader, std::size_t maxBody) {
  RequestFrame frame;
  std::size_t at = 0;
  std::optional<std::size_t> contentLength;
  bool chunked = false;
  bool otherCoding = false;
  bool expect = false;
  bool first = true;
  while (true) {
    std::size_t next = 0;
    auto line = lineAt(bytes, at, next);
    if (!line || next > maxHeader) {
      // A line that ends beyond the limit implies a buffer beyond it too, so both cases are
      // refused here. Only an unfinished header within the limit gets the partial answer below.
      // Skipped leading blank lines count towards the limit.
      if (bytes.size() > maxHeader)
        return refuse(431, "request header is larger than " + std::to_string(maxHeader / 1024) + " KiB");
      return frame;
    }
    at = next;
    if (line->empty()) {
      if (first) continue;  // blank lines before a request line are skipped by readers
      break;
    }
    // The request line is only stepped over, so a colon in its address is not read as a field.
    if (first) {
      first = false;
      continue;
    }
    std::size_t colon = line->find(':');
    if (colon == std::string_view::npos) continue;  // the request reader refuses it
    std::string_view name = trim(line->substr(0, colon));
    std::string_view value = trim(line->substr(colon + 1));
    if (equalsLower(name, "content-length")) {
      auto size = parseSize(value, 10);
      // Repeated lengths are accepted only when they agree; otherwise the end of the body would
      // depend on which one is believed.
      if (!size || (contentLength && *contentLength != *size)) return refuse(400, "Content-Length is not a number");
      contentLength = size;
    } else if (equalsLower(name, "transfer-encoding")) {
      // Only the last coding decides where the body ends: "gzip, chunked" is framed by chunks,
      // "chunked, gzip" is refused.
      std::string_view last = trim(value.substr(value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1));
      if (equalsLower(last, "chunked"))
        chunked = true;
      else
        otherCoding = true;
    } else if (equalsLower(name, "expect") && equalsLower(value, "100-continue")) {
      expect = true;
    }
  }
  frame.headerLength = at;
  if (otherCoding) return refuse(400, "Transfer-Encoding is not chunked");
  // Two framings could be read two ways by a proxy in front.
  if (chunked && contentLength) return refuse(400, "both Content-Length and Transfer-Encoding");
  // Set before any partial return below, so the caller can see that the client is holding back its
  // body.
  frame.expectsContinue = expect;
  if (chunked) return frameChunked(bytes, frame, maxBody);
  std::size_t body = contentLength.value_or(0);
  // A declared length over the limit completes the frame at once, without waiting for the body. A
  // chunked body over the limit is refused instead, since its size shows only while it is read.
  if (body > maxBody) {
    frame.state = RequestFrame::State::complete;
    frame.length = at;
    frame.bodyOverLimit = true;
    return frame;
  }
  if (bytes.size() - at < body) return frame;
  frame.state = RequestFrame::State::complete;
  frame.length = at + body;
  return frame;
}

// Kept lines are copied with their own line ends, so the rest of the header stays byte for byte
// the same. Lines without a colon, such as the final blank one, are kept.
std::string withoutExpect(std::string_view header) {
  std::string out;
  out.reserve(header.size());
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t nl = header.find('\n', at);
    std::size_t end = nl == std::string_view::npos ? header.size() : nl + 1;
    std::string_view line = header.substr(at, end - at);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !equalsLower(trim(line.substr(0, colon)), "expect")) out.append(line);
    at = end;
  }
  return out;
}

}  // namespace pinyin::server
