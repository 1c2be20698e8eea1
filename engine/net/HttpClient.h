#pragma once
// HTTP on the libcurl multi interface. Single-threaded: send() starts a transfer and returns
// at once; poll(), called once per frame on the main thread, drives every transfer without
// blocking and completes the finished ones. TLS peer and host verification are always on.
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
  std::string body;           // sent as given (UTF-8 bytes)
  double timeoutSeconds = 0;  // 0 = the client's default
  // When set, the body streams into this file (created or truncated) instead of memory; it is
  // flushed to disk before the transfer reads done. The caller decides what to keep.
  std::string downloadTo;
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

 private:
  friend class detail::HttpMulti;
  HttpTransfer() = default;

  void beginResponse(long status);
  bool writeBody(const char* data, size_t n);
  bool openSink(const std::string& path);
  void closeSink();
  void addHeaderLine(std::string_view line);
  void finish(long status, std::string error, HttpFailure failure = HttpFailure::Other);

  bool done_ = false;
  float progress_ = 0;
  long status_ = 0;
  std::string error_;
  HttpFailure failure_ = HttpFailure::None;
  std::vector<uint8_t> bytes_;
  std::map<std::string, std::string> headers_;  // lower-case names
  std::weak_ptr<detail::HttpMulti> owner_;
  void* handle_ = nullptr;     // the curl easy handle while in flight
  std::FILE* sink_ = nullptr;  // body file for downloadTo
  uint64_t maxBodyBytes_ = 0;
  bool tooLarge_ = false;
  uint64_t sinkBytes_ = 0;
  uint64_t sinkSynced_ = 0;  // bytes already handed to disk writeback
  void* digest_ = nullptr;   // EVP_MD_CTX while computing the body's SHA-256
  std::string sha256_;
  void resetDigest();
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
  // Drives all transfers without blocking and completes finished ones; once per frame.
  void poll();
  size_t active() const;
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
