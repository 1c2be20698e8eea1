#pragma once
// HTTP on the libcurl multi interface. send() starts a transfer and returns at once; the
// transfers run on the client's own worker thread (sockets, body files, digests), and poll(),
// called once per frame on the main thread, hands over progress and the finished transfers.
// Everything a caller sees changes on the main thread, inside poll(). TLS peer and host
// verification are always on.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/PercentEncode.h"

namespace engine {

namespace detail {
class HttpMulti;
}

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"; any other verb is sent as a custom request
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent as given (UTF-8 bytes)
  // Cap on the whole transfer: 0 = the client's default, kNoCap = none (for downloads of any
  // size, which end only by the low-speed rule or the connect time-out).
  double timeoutSeconds = 0;
  static constexpr double kNoCap = -1;
  double connectTimeoutSeconds = 15;
  // A transfer slower than lowSpeedBytes per second for lowSpeedSeconds ends as a time-out.
  long lowSpeedBytes = 1024;
  long lowSpeedSeconds = 30;
  // When set, the body streams into this file (created or truncated) instead of memory; it is
  // flushed to disk before the transfer reads done. The caller decides what to keep.
  std::string downloadTo;
  // With downloadTo: keep the file's bytes and ask only for the rest (a Range request). A 206
  // from where the file ends appends to it (the digest covers the whole file); a 200 starts the
  // file over; any other reply leaves the file as it was.
  bool resume = false;
  // When set, the SHA-256 of the body is computed as it arrives (HttpTransfer::sha256()).
  bool digest = false;
  // Largest body accepted, 0 = no limit. A longer body ends the transfer with an error saying
  // so, and what had arrived is dropped.
  uint64_t maxBodyBytes = 0;
};

// What kind of failure ended a transfer, for callers that tell the user in plain words.
enum class HttpFailure {
  None,
  Connect,  // no connection, or it broke before the reply was whole
  Timeout,
  Status,    // the server answered with a status >= 400
  TooLarge,  // the body was over the request's limit
  Storage,   // the body file could not be opened or written (a full disk, say)
  Aborted,
  Other,
};

// The result of one request, shared between the client and whoever waits for it. A transfer
// stays valid after its client is gone.
class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
 public:
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  bool done() const { return done_; }
  // 0..1 from Content-Length while running (0 when unknown); 1 once done. Never decreases.
  float downloadProgress() const { return done_ ? 1.0f : progress_; }
  // Status of the last response received, 0 when none.
  long status() const { return status_; }
  // Empty on success; describes a transport failure, a time-out, an abort or a status >= 400.
  const std::string& error() const { return error_; }
  bool ok() const { return done_ && error_.empty(); }
  HttpFailure failure() const { return failure_; }
  // Body of the final response (kept for a status >= 400 too).
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  // Header of the final response; case-insensitive name; repeated headers joined by ", ".
  const std::string& header(std::string_view name) const;
  // Lower-case hex SHA-256 of the final body when the request asked for it; "" otherwise.
  const std::string& sha256() const { return sha256_; }
  // Ends the transfer now: done, error "aborted". No effect once done.
  void abort();

  // Bytes of the file kept by a resumed download (0 when the body started the file over).
  uint64_t resumedFrom() const { return resumedFrom_; }

 private:
  friend class detail::HttpMulti;
  HttpTransfer() = default;
  void finish(long status, std::string error, HttpFailure failure = HttpFailure::Other);

  uint64_t id_ = 0;
  bool done_ = false;
  float progress_ = 0;
  long status_ = 0;
  std::string error_;
  HttpFailure failure_ = HttpFailure::None;
  std::vector<uint8_t> bytes_;
  std::map<std::string, std::string> headers_;  // lower-case names
  std::string sha256_;
  uint64_t resumedFrom_ = 0;
  std::weak_ptr<detail::HttpMulti> owner_;
};

class HttpClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 30;
  static constexpr long kMaxRedirects = 5;

  HttpClient();
  ~HttpClient();  // transfers still in flight end with an error
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request; never blocks. The transfer runs to completion even when the caller
  // drops the returned pointer. A request that cannot be started is returned already done.
  std::shared_ptr<HttpTransfer> send(HttpRequest request);
  // Hands over progress and completes the transfers the worker has finished; never blocks on
  // the network. Once per frame.
  void poll();
  size_t active() const;
  // Waits until a transfer in flight has finished (its reply ready for the next poll()), at most
  // seconds of real time; true when one has. Returns at once when one has already finished.
  bool waitForReply(double seconds);
  // Applies to requests sent afterwards with timeoutSeconds 0.
  void setDefaultTimeout(double seconds);
  // PEM bundle of trusted roots used instead of the system bundle for requests sent afterwards;
  // "" = system bundle. Verification stays on either way.
  void setCaFile(std::string path);

 private:
  std::shared_ptr<detail::HttpMulti> multi_;
};

// Protocols a request to `url` may be redirected to: "https" for an https original (so a
// redirect to plain http is refused), "http,https" otherwise.
const char* allowedRedirectProtocols(std::string_view url);

}  // namespace engine
