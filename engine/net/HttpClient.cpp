#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

constexpr const char* kUserAgent = "engine-http/1.0";

std::string toLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool isRedirect(long status) { return status >= 300 && status < 400; }

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpFailure failureOf(CURLcode result) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::Timeout;
    default:
      return HttpFailure::Other;
  }
}

}  // namespace

const char* allowedRedirectProtocols(std::string_view url) {
  const std::string lower = toLower(trim(url).substr(0, 8));
  return lower.starts_with("https://") ? "https" : "http,https";
}

// ---------------------------------------------------------------------------------------
// HttpTransfer

const std::string& HttpTransfer::header(std::string_view name) const {
  static const std::string kEmpty;
  auto it = headers_.find(toLower(name));
  return it == headers_.end() ? kEmpty : it->second;
}

void HttpTransfer::beginResponse(long status) {
  // Each response (1xx, redirects, the final one) starts afresh.
  status_ = status;
  headers_.clear();
  bytes_.clear();
  if (sink_ && sinkBytes_ > 0) {
    std::fflush(sink_);
    if (::ftruncate(::fileno(sink_), 0) == 0) std::rewind(sink_);
    sinkBytes_ = 0;
    sinkSynced_ = 0;
  }
  resetDigest();
}

bool HttpTransfer::openSink(const std::string& path) {
  sink_ = std::fopen(path.c_str(), "wb");
  return sink_ != nullptr;
}

HttpTransfer::~HttpTransfer() {
  closeSink();
  if (digest_) EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(digest_));
}

void HttpTransfer::resetDigest() {
  if (digest_) EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(digest_), EVP_sha256(), nullptr);
}

bool HttpTransfer::writeBody(const char* data, size_t n) {
  const uint64_t have = sink_ ? sinkBytes_ : bytes_.size();
  if (maxBodyBytes_ > 0 && have + n > maxBodyBytes_) {
    tooLarge_ = true;
    std::vector<uint8_t>().swap(bytes_);
    return false;
  }
  if (digest_) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(digest_), data, n);
  if (!sink_) {
    bytes_.insert(bytes_.end(), data, data + n);
    return true;
  }
  if (std::fwrite(data, 1, n, sink_) != n) return false;
  sinkBytes_ += n;
  // Start writing back to disk as the body arrives, so the flush at the end has little left.
  constexpr uint64_t kWriteBack = 8u << 20;
  if (sinkBytes_ - sinkSynced_ >= kWriteBack) {
    std::fflush(sink_);
    ::sync_file_range(::fileno(sink_), static_cast<off64_t>(sinkSynced_),
                      static_cast<off64_t>(sinkBytes_ - sinkSynced_), SYNC_FILE_RANGE_WRITE);
    sinkSynced_ = sinkBytes_;
  }
  return true;
}

void HttpTransfer::closeSink() {
  if (!sink_) return;
  std::fflush(sink_);
  ::fsync(::fileno(sink_));
  std::fclose(sink_);
  sink_ = nullptr;
}

void HttpTransfer::addHeaderLine(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string name = toLower(trim(line.substr(0, colon)));
  const std::string_view value = trim(line.substr(colon + 1));
  if (name.empty()) return;
  auto [it, inserted] = headers_.try_emplace(std::move(name), value);
  if (!inserted) {
    it->second += ", ";
    it->second += value;
  }
}

void HttpTransfer::finish(long status, std::string error, HttpFailure failure) {
  closeSink();
  if (digest_) {
    auto* ctx = static_cast<EVP_MD_CTX*>(digest_);
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(ctx, d, &len);
    static const char* hex = "0123456789abcdef";
    sha256_.clear();
    for (unsigned i = 0; i < len; ++i) {
      sha256_ += hex[d[i] >> 4];
      sha256_ += hex[d[i] & 15];
    }
    EVP_MD_CTX_free(ctx);
    digest_ = nullptr;
  }
  if (status != 0) status_ = status;
  error_ = std::move(error);
  failure_ = error_.empty() ? HttpFailure::None : failure;
  done_ = true;
  progress_ = 1;
  owner_.reset();
  handle_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// HttpMulti: owns the multi handle and every transfer in flight.

namespace detail {

class HttpMulti {
 public:
  struct Job {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::shared_ptr<HttpTransfer> transfer;  // keeps fire-and-forget transfers alive
  };

  HttpMulti() : multi_(curl_multi_init()) {}

  ~HttpMulti() {
    while (!jobs_.empty()) end(jobs_.begin()->first, 0, "HTTP client closed");
    if (multi_) curl_multi_cleanup(multi_);
  }

  std::shared_ptr<HttpTransfer> start(const std::shared_ptr<HttpMulti>& self, HttpRequest request);
  void poll();
  size_t active() const { return jobs_.size(); }

  // Removes the handle from the multi handle, frees it and completes its transfer.
  void end(CURL* easy, long status, std::string error, HttpFailure failure = HttpFailure::Other) {
    auto it = jobs_.find(easy);
    if (it == jobs_.end()) return;
    std::unique_ptr<Job> job = std::move(it->second);
    jobs_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(job->headers);
    job->transfer->finish(status, std::move(error), failure);
  }

  double defaultTimeout = HttpClient::kDefaultTimeoutSeconds;
  std::string caFile;

 private:
  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  static size_t onWrite(char* data, size_t size, size_t count, void* user);
  static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);
  void complete(CURL* easy, CURLcode result);

  CURLM* multi_;
  std::unordered_map<CURL*, std::unique_ptr<Job>> jobs_;
};

size_t HttpMulti::onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    long status = 0;
    const auto space = line.find(' ');
    if (space != std::string_view::npos) {
      for (size_t i = space + 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        status = status * 10 + (line[i] - '0');
    }
    transfer->beginResponse(status);
  } else {
    transfer->addHeaderLine(line);
  }
  return n;
}

size_t HttpMulti::onWrite(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const size_t n = size * count;
  return transfer->writeBody(data, n) ? n : 0;  // 0 makes curl end with a write error
}

int HttpMulti::onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  // A followed redirect's body is not the download the caller waits for.
  if (dlTotal > 0 && !isRedirect(transfer->status_)) {
    const float p =
        std::clamp(static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal)), 0.0f, 1.0f);
    transfer->progress_ = std::max(transfer->progress_, p);
  }
  return 0;
}

std::shared_ptr<HttpTransfer> HttpMulti::start(const std::shared_ptr<HttpMulti>& self, HttpRequest request) {
  std::shared_ptr<HttpTransfer> transfer(new HttpTransfer());
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    transfer->finish(0, "HTTP client could not start a transfer");
    return transfer;
  }
  auto job = std::make_unique<Job>();
  job->easy = easy;
  job->body = std::move(request.body);
  job->transfer = transfer;
  HttpTransfer* raw = transfer.get();
  raw->maxBodyBytes_ = request.maxBodyBytes;
  if (request.digest) {
    raw->digest_ = EVP_MD_CTX_new();
    raw->resetDigest();
  }
  if (!request.downloadTo.empty() && !raw->openSink(request.downloadTo)) {
    curl_easy_cleanup(easy);
    transfer->finish(0, "cannot write " + request.downloadTo);
    return transfer;
  }

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);  // fewer, larger reads per frame
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedRedirectProtocols(request.url));
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  // Refused before the body when the announced length is over the limit; writeBody checks the rest.
  if (request.maxBodyBytes > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

  const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : defaultTimeout;
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, timeout * 1000.0)));

  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpMulti::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpMulti::onWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpMulti::onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, raw);

  std::string method = request.method.empty() ? "GET" : request.method;
  for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method == "POST" || !job->body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.data());
    }
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  bool hasExpect = false;
  for (const auto& [name, value] : request.headers) {
    hasExpect = hasExpect || toLower(name) == "expect";
    // "Name;" is curl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    job->headers = curl_slist_append(job->headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip for bodies.
  if (!hasExpect) job->headers = curl_slist_append(job->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(job->headers);
    transfer->finish(0, "HTTP client could not start a transfer");
    return transfer;
  }
  transfer->owner_ = self;
  transfer->handle_ = easy;
  jobs_.emplace(easy, std::move(job));
  return transfer;
}

void HttpMulti::poll() {
  if (!multi_ || jobs_.empty()) return;
  // Drain what the sockets hold now, within a small budget, so a download is not limited to one
  // buffer per frame; never waits for data that has not arrived.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
  for (int i = 0; i < 256; ++i) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    if (running == 0 || std::chrono::steady_clock::now() >= until) break;
    int ready = 0;
    if (curl_multi_wait(multi_, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) break;
  }
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
  }
}

void HttpMulti::complete(CURL* easy, CURLcode result) {
  auto it = jobs_.find(easy);
  if (it == jobs_.end()) return;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  HttpTransfer& transfer = *it->second->transfer;
  HttpFailure failure = HttpFailure::None;
  if (result != CURLE_OK && (transfer.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED)) {
    transfer.tooLarge_ = true;
    error = "reply larger than " + std::to_string(transfer.maxBodyBytes_) + " bytes";
    failure = HttpFailure::TooLarge;
  } else if (result != CURLE_OK) {
    error = it->second->errorBuffer[0] ? it->second->errorBuffer : curl_easy_strerror(result);
    if (result == CURLE_UNSUPPORTED_PROTOCOL && isRedirect(status)) error = "redirect refused: " + error;
    failure = failureOf(result);
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
    failure = HttpFailure::Status;
  }
  end(easy, status, std::move(error), failure);
}

}  // namespace detail

void HttpTransfer::abort() {
  if (done_) return;
  const auto keep = shared_from_this();
  if (auto owner = owner_.lock()) {
    owner->end(static_cast<CURL*>(handle_), 0, "aborted", HttpFailure::Aborted);
  } else {
    finish(0, "aborted", HttpFailure::Aborted);
  }
}

// ---------------------------------------------------------------------------------------
// HttpClient

HttpClient::HttpClient() {
  initCurlOnce();
  multi_ = std::make_shared<detail::HttpMulti>();
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransfer> HttpClient::send(HttpRequest request) {
  return multi_->start(multi_, std::move(request));
}

void HttpClient::poll() { multi_->poll(); }

size_t HttpClient::active() const { return multi_->active(); }

void HttpClient::setDefaultTimeout(double seconds) {
  multi_->defaultTimeout = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

void HttpClient::setCaFile(std::string path) { multi_->caFile = std::move(path); }

}  // namespace engine
