/*
 * Runs HTTP transfers on one worker thread around a curl multi handle, while callers start, poll
 * and abort them from the main thread. A request becomes a Job that is queued to the worker.
 * Curl's callbacks fill it with headers and with a body that goes to memory or to a file, and the
 * finished Job is queued back. Results reach the caller's HttpTransfer only in poll(), so poll()
 * must be called regularly for transfers to finish. The mutex guards the queues between the two
 * threads, and progress crosses over as an atomic.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <errno.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/net/FileFollower.h"

namespace engine {

namespace {

constexpr const char* kUserAgent = "engine-http/1.0";

std::string toLower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char holds for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole 3xx range counts, so 304 does too.
bool isRedirect(long status) { return status >= 300 && status < 400; }

void initCurlOnce() {
  // Curl's global setup must not run twice at once, so clients built on different threads share
  // this flag.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Groups curl's codes by what a caller can act on: no usable connection, including one cut off
// mid-body, then a timeout, then everything else. Size, storage and HTTP status failures are
// sorted out in complete() before this is asked.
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
  // A static empty string lets a missing name return a reference that stays valid. Names are
  // stored in lower case by addHeaderLine, hence the lower-cased lookup.
  static const std::string kEmpty;
  auto it = headers_.find(toLower(name));
  return it == headers_.end() ? kEmpty : it->second;
}

HttpTransfer::~HttpTransfer() = default;

// The single way a transfer ends, whether by success, failure, abort or shutdown. The failure kind
// counts only together with an error text; without one it becomes None.
void HttpTransfer::finish(long status, std::string error, HttpFailure failure) {
  // Zero means no status was received, and leaves the earlier value in place.
  if (status != 0) status_ = status;
  error_ = std::move(error);
  failure_ = error_.empty() ? HttpFailure::None : failure;
  done_ = true;
  progress_ = 1;
  // With the owner gone, the finished transfer has no link back to the multi.
  owner_.reset();
}

// ---------------------------------------------------------------------------------------
// HttpMulti: the worker thread with the multi handle, and the main thread's view of it.

namespace detail {

namespace {

// One transfer on the worker. Until it is handed back (under the lock), only the worker
// touches it, except `progress`.
struct Job {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Written by the worker in onProgress and read by poll() without the lock; relaxed order is
  // enough because no other data depends on it.
  std::atomic<float> progress{0};

  // The response being received.
  long status = 0;
  std::map<std::string, std::string> responseHeaders;
  std::vector<uint8_t> bytes;
  bool bodyStarted = false;  // the current response's first body bytes have been placed
  bool toFile = false;       // the current response's body goes to the sink

  int sink = -1;                           // the body file, when the request streams to one
  std::unique_ptr<FileFollower> follower;  // hashes the file's bytes and starts their write-back
  std::vector<char> staged;                // body bytes gathered for one larger write
  // True only when the file already held bytes. Asking to resume an empty or new file gives a
  // plain download.
  bool resume = false;
  uint64_t kept = 0;  // bytes the file held when a resumed download started
  // Equals kept once the server has continued the file, and 0 when the body was sent from its
  // start.
  uint64_t resumedFrom = 0;
  uint64_t sinkBytes = 0;  // bytes of the file, kept ones included
  uint64_t maxBodyBytes = 0;
  bool tooLarge = false;
  int writeErrno = 0;            // set when the body file refused a write
  EVP_MD_CTX* digest = nullptr;  // of a body held in memory
  bool wantDigest = false;

  // The outcome, set when the worker ends the job.
  std::string error;
  HttpFailure failure = HttpFailure::None;
  std::string sha256;

  // The order matters: the follower reads through the descriptor, so it stops before the close,
  // and the easy handle goes before the header list it still points to.
  ~Job() {
    follower.reset();
    closeSink();
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    if (digest) EVP_MD_CTX_free(digest);
  }

  void closeSink() {
    if (sink < 0) return;
    ::fsync(sink);
    ::close(sink);
    sink = -1;
  }

  void freshDigest() {
    // Restarts the hash, so bytes of an earlier response, such as a redirect's page, don't count.
    if (digest) EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
  }

  // Starts following the file from its first byte (worker thread).
  void follow() {
    // The follower begins at byte 0 even for a resumed file, so with 600 kept bytes and 400 new
    // ones the digest covers all 1000.
    if (sink >= 0 && !follower) follower = std::make_unique<FileFollower>(sink, sinkBytes, wantDigest);
  }

  void beginResponse(long s) {
    // Each response (1xx, redirects, the final one) starts afresh.
    status = s;
    responseHeaders.clear();
    bytes.clear();
    bodyStarted = false;
    toFile = false;
    // Without resume, what a previous response wrote is dropped here. With resume the file is left
    // alone, since its bytes may still be wanted; startBody decides that once the final response
    // is known.
    if (sink >= 0 && !resume && (sinkBytes > 0 || !staged.empty())) truncateSink();
  }

  void addHeaderLine(std::string_view line) {
    const auto colon = line.find(':');
    // The blank line that ends a header block has no colon and is passed over.
    if (colon == std::string_view::npos) return;
    std::string name = toLower(trim(line.substr(0, colon)));
    const std::string_view value = trim(line.substr(colon + 1));
    if (name.empty()) return;
    auto [it, inserted] = responseHeaders.try_emplace(std::move(name), value);
    // A repeated header is joined to the first one: "a" and then "b" become "a, b".
    if (!inserted) {
      it->second += ", ";
      it->second += value;
    }
  }

  // True when the response continues the kept bytes: 206 with a range starting where they end.
  bool continuesKept() const {
    if (status != 206 || kept == 0) return false;
    auto it = responseHeaders.find("content-range");
    if (it == responseHeaders.end()) return false;
    // With 600 bytes kept, "bytes 600-999/1000" matches. The closing dash keeps a range starting
    // at 6000 from passing as 600.
    const std::string want = "bytes " + std::to_string(kept) + "-";
    return toLower(it->second).starts_with(want);
  }

  void truncateSink() {
    // The old follower has hashed bytes that are about to vanish, so it is dropped; startBody
    // starts a new one if the next body goes to the file.
    follower.reset();
    staged.clear();
    // ftruncate doesn't move the file offset; without the seek the next write would leave a gap of
    // zeros at the front.
    if (::ftruncate(sink, 0) == 0) ::lseek(sink, 0, SEEK_SET);
    sinkBytes = 0;
  }

  // Decides where the current response's body goes, at its first bytes.
  void startBody() {
    bodyStarted = true;
    freshDigest();
    resumedFrom = 0;
    if (sink < 0) return;
    if (!resume) {
      toFile = true;
    } else if (continuesKept()) {
      toFile = true;
      resumedFrom = kept;
      ::lseek(sink, 0, SEEK_END);
      sinkBytes = kept;
    } else if (status == 200) {
      // The server ignored the range and sent the whole body, so the kept bytes must go or they
      // would precede it.
      toFile = true;
      truncateSink();
    }  // anything else stays in memory and leaves the file alone
    if (toFile) follow();
  }

  bool writeBody(const char* data, size_t n) {
    if (!bodyStarted) startBody();
    // Staged bytes count although they aren't written yet, and so do the kept ones, so the limit
    // applies to the whole file and not just to this transfer.
    const uint64_t have = toFile ? sinkBytes + staged.size() : bytes.size();
    if (maxBodyBytes > 0 && have + n > maxBodyBytes) {
      tooLarge = true;
      // Swapping with an empty vector releases the memory at once, where clear() would keep its
      // capacity.
      std::vector<uint8_t>().swap(bytes);
      return false;
    }
    if (!toFile) {
      // Only bodies in memory are hashed here; the follower hashes those in the file.
      if (digest) EVP_DigestUpdate(digest, data, n);
      bytes.insert(bytes.end(), data, data + n);
      return true;
    }
    // Small pieces are gathered: one write per kStaged bytes costs less than one per piece.
    constexpr size_t kStaged = 256u << 10;
    // Staged bytes go out before the new piece so the file keeps its order. With 200 KiB staged, a
    // 100 KiB piece first flushes the 200 and is then staged itself; a 300 KiB piece flushes them
    // and is written directly.
    if (staged.size() + n > kStaged && !flushStaged()) return false;
    if (n >= kStaged) return writeOut(data, n);
    if (staged.capacity() < kStaged) staged.reserve(kStaged);
    staged.insert(staged.end(), data, data + n);
    return true;
  }

  // Needs a running follower, which startBody provides before any body byte goes to the file.
  // Loops because write may take only part of the data.
  bool writeOut(const char* data, size_t n) {
    for (size_t at = 0; at < n;) {
      const ssize_t w = ::write(sink, data + at, n - at);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write that takes nothing sets no errno, so it is reported as a full disk rather than
        // retried forever.
        writeErrno = w < 0 ? errno : ENOSPC;
        return false;
      }
      at += static_cast<size_t>(w);
    }
    sinkBytes += n;
    // Told only after the bytes are written, since the follower reads them back from the file.
    follower->grown(sinkBytes);
    return true;
  }

  bool flushStaged() {
    if (staged.empty()) return true;
    const bool ok = writeOut(staged.data(), staged.size());
    // Cleared after a failed write too, so finishFile doesn't try the same bytes again.
    staged.clear();
    return ok;
  }

  // Writes what is gathered, makes the file durable and, for a body that arrived whole, takes
  // its digest (the follower hashes on while the flush runs). An error text, or "".
  std::string finishFile(bool whole) {
    if (sink < 0) return {};
    std::string err;
    if (!flushStaged()) err = std::string("cannot write the downloaded file: ") + std::strerror(writeErrno);
    if (::fsync(sink) != 0 && err.empty()) {
      writeErrno = errno;
      err = "cannot flush the downloaded file";
    }
    // Skipped after an error, where no digest is needed and waiting for the follower would only
    // delay the result.
    if (whole && err.empty() && follower && toFile) {
      auto hex = follower->finish();
      if (!hex) err = "cannot read back the downloaded file";
      if (hex && wantDigest) sha256 = std::move(*hex);
    }
    // Must come before the close, because the follower still uses the descriptor.
    follower.reset();
    ::close(sink);
    sink = -1;
    return err;
  }

  void finishDigest() {
    // A body that went to the file got its digest from the follower in finishFile.
    if (!digest || toFile) return;
    if (!bodyStarted) freshDigest();  // no body at all: the digest of nothing
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(digest, d, &len);
    static const char* hex = "0123456789abcdef";
    sha256.clear();
    for (unsigned i = 0; i < len; ++i) {
      // High half first: the byte 0xaf gives "af".
      sha256 += hex[d[i] >> 4];
      sha256 += hex[d[i] & 15];
    }
  }
};

}  // namespace

class HttpMulti {
 public:
  HttpMulti() : multi_(curl_multi_init()) {
    // Started in the constructor's body, when every member the worker uses exists. If curl gave no
    // multi handle there is no worker, and start() then returns transfers that have already
    // failed.
    if (multi_) worker_ = std::thread([this] { work(); });
  }

  ~HttpMulti() {
    if (worker_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      // Cuts short the worker's wait in curl_multi_poll, so that it sees the flag promptly.
      curl_multi_wakeup(multi_);
      worker_.join();
    }
    if (multi_) curl_multi_cleanup(multi_);
    // The worker is gone by now, so no result can arrive any more; each transfer still open is
    // ended here so that none stays unfinished.
    for (auto& [id, f] : inflight_) f.transfer->finish(0, "HTTP client closed");
  }

  std::shared_ptr<HttpTransfer> start(const std::shared_ptr<HttpMulti>& self, HttpRequest request);
  void poll();
  size_t active() const { return inflight_.size(); }
  bool waitForReply(double seconds) {
    std::unique_lock lock(mutex_);
    // True means that poll() has something to collect. A negative time is taken as zero, a plain
    // check.
    return replied_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                             [&] { return !results_.empty(); });
  }

  // Ends a transfer in flight now; when this returns the worker has let go of it (its file is
  // closed).
  void abort(HttpTransfer& transfer) {
    // Dropping the entry first also drops the main thread's hold on the Job, so the worker's is
    // the last one and its erase closes the file. If the result is already queued, poll() finds no
    // entry and skips it.
    if (inflight_.erase(transfer.id_) == 0) return;
    {
      std::unique_lock lock(mutex_);
      aborts_.push_back(transfer.id_);
      curl_multi_wakeup(multi_);
      // The worker empties the list once it has dealt with the ids, which makes this wait the
      // proof that the job is let go.
      abortDone_.wait(lock, [&] { return aborts_.empty(); });
    }
    transfer.finish(0, "aborted", HttpFailure::Aborted);
  }

  double defaultTimeout = HttpClient::kDefaultTimeoutSeconds;
  std::string caFile;

 private:
  struct InFlight {
    std::shared_ptr<HttpTransfer> transfer;  // keeps fire-and-forget transfers alive
    std::shared_ptr<Job> job;                // for its progress
  };

  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  static size_t onWrite(char* data, size_t size, size_t count, void* user);
  static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t);

  void work();
  void complete(Job& job, CURLcode result);
  void deliver(std::shared_ptr<Job> job);

  // While the worker runs, other threads only call curl_multi_wakeup on it, which curl allows from
  // any thread.
  CURLM* multi_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, InFlight> inflight_;  // main thread

  std::mutex mutex_;
  std::condition_variable abortDone_;
  std::condition_variable replied_;            // a result was delivered
  std::deque<std::shared_ptr<Job>> starts_;    // to the worker
  std::vector<uint64_t> aborts_;               // to the worker
  std::vector<std::shared_ptr<Job>> results_;  // from the worker
  bool stopping_ = false;
  std::thread worker_;

  std::unordered_map<CURL*, std::shared_ptr<Job>> running_;  // worker thread
};

size_t HttpMulti::onHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    long status = 0;
    const auto space = line.find(' ');
    if (space != std::string_view::npos) {
      // "HTTP/1.1 206 Partial Content" gives 206; the digits end at the next space.
      for (size_t i = space + 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        status = status * 10 + (line[i] - '0');
    }
    job->beginResponse(status);
  } else {
    job->addHeaderLine(line);
  }
  return n;
}

size_t HttpMulti::onWrite(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t n = size * count;
  return job->writeBody(data, n) ? n : 0;  // 0 makes curl end with a write error
}

int HttpMulti::onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* job = static_cast<Job*>(user);
  // A followed redirect's body is not the download the caller waits for.
  if (dlTotal > 0 && !isRedirect(job->status)) {
    // A 206 counts only the remaining bytes, so the kept ones are added on both sides: 600 kept
    // and 100 of 400 received gives 700/1000, or 0.7.
    const double base = job->status == 206 ? static_cast<double>(job->kept) : 0.0;
    const float p = std::clamp(
        static_cast<float>((base + static_cast<double>(dlNow)) / (base + static_cast<double>(dlTotal))), 0.0f, 1.0f);
    // Only ever raised, so the figure shown doesn't fall back when a new response starts.
    if (p > job->progress.load(std::memory_order_relaxed)) job->progress.store(p, std::memory_order_relaxed);
  }
  return 0;
}

// Sets up the whole easy handle on the calling thread, then gives the Job to the worker and
// doesn't touch its curl state again. Failures before that point come back as a transfer that is
// already finished.
std::shared_ptr<HttpTransfer> HttpMulti::start(const std::shared_ptr<HttpMulti>& self, HttpRequest request) {
  std::shared_ptr<HttpTransfer> transfer(new HttpTransfer());
  CURL* easy = worker_.joinable() ? curl_easy_init() : nullptr;
  if (!easy) {
    transfer->finish(0, "HTTP client could not start a transfer");
    return transfer;
  }
  auto job = std::make_shared<Job>();
  job->easy = easy;
  job->body = std::move(request.body);
  job->maxBodyBytes = request.maxBodyBytes;
  job->wantDigest = request.digest;
  if (request.digest) job->digest = EVP_MD_CTX_new();
  if (!request.downloadTo.empty()) {
    if (request.resume) {
      job->sink = ::open(request.downloadTo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (job->sink >= 0) {
        const off_t end = ::lseek(job->sink, 0, SEEK_END);
        job->kept = end > 0 ? static_cast<uint64_t>(end) : 0;
      }
      // With nothing kept, no range is sent and the response is treated as a first download.
      job->resume = job->kept > 0;
      job->sinkBytes = job->kept;
    } else {
      job->sink = ::open(request.downloadTo.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (job->sink < 0) {
      transfer->finish(0, "cannot write " + request.downloadTo + ": " + std::strerror(errno), HttpFailure::Storage);
      return transfer;
    }
  }

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
  // Keeps curl from using signals for timeouts, which is unsafe in a program with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedRedirectProtocols(request.url));
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  // Refused before the body when the announced length is over the limit; writeBody checks the rest.
  if (request.maxBodyBytes > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  if (job->resume) curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(job->kept) + "-").c_str());

  // A negative timeout sets no overall limit, zero takes the client's default, and a positive one
  // is used as given.
  if (request.timeoutSeconds >= 0) {
    const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : defaultTimeout;
    // At least one millisecond, because curl reads 0 as no limit: 0.0001 s would be cut to 0.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, timeout * 1000.0)));
  }
  if (request.connectTimeoutSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1.0, request.connectTimeoutSeconds * 1000.0)));
  if (request.lowSpeedBytes > 0 && request.lowSpeedSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
  }

  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpMulti::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpMulti::onWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpMulti::onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());

  std::string method = request.method.empty() ? "GET" : request.method;
  for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // An empty POST still needs its size set to 0. Curl doesn't copy the data, so it must point
    // into the Job, which outlives the transfer; the explicit size lets the body hold zero bytes.
    if (method == "POST" || !job->body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.data());
    }
    // For a PUT with a body this replaces only the verb, and the body is still sent as for a POST.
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

  job->id = transfer->id_ = nextId_++;
  transfer->owner_ = self;
  // Recorded before the worker can see the job, so that a fast reply finds its entry in poll().
  inflight_.emplace(job->id, InFlight{transfer, job});
  {
    std::lock_guard lock(mutex_);
    starts_.push_back(std::move(job));
  }
  curl_multi_wakeup(multi_);
  return transfer;
}

void HttpMulti::work() {
  std::vector<std::shared_ptr<Job>> starting;
  while (true) {
    {
      std::lock_guard lock(mutex_);
      // Jobs still queued are not started; the destructor ends their transfers.
      if (stopping_) break;
      starting.assign(std::make_move_iterator(starts_.begin()), std::make_move_iterator(starts_.end()));
      starts_.clear();
      if (!aborts_.empty()) {
        for (uint64_t id : aborts_) {
          // An abort can arrive before its job was ever added to curl, so the new jobs are
          // searched as well as the running ones.
          for (auto it = starting.begin(); it != starting.end();) it = (*it)->id == id ? starting.erase(it) : it + 1;
          for (auto it = running_.begin(); it != running_.end(); ++it) {
            if (it->second->id != id) continue;
            curl_multi_remove_handle(multi_, it->first);
            running_.erase(it);  // the job's destructor closes its file and frees its handle
            break;
          }
        }
        aborts_.clear();
        abortDone_.notify_all();
      }
    }
    for (auto& job : starting) {
      if (job->resume) job->follow();  // hashes the kept bytes while the request goes out
      if (curl_multi_add_handle(multi_, job->easy) != CURLM_OK) {
        job->error = "HTTP client could not start a transfer";
        job->failure = HttpFailure::Other;
        job->closeSink();
        deliver(std::move(job));
        continue;
      }
      running_.emplace(job->easy, std::move(job));
    }
    starting.clear();

    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out first, because the message is no longer valid once the handle is removed.
      CURL* easy = msg->easy_handle;
      const CURLcode result = msg->data.result;
      auto it = running_.find(easy);
      if (it == running_.end()) continue;
      std::shared_ptr<Job> job = std::move(it->second);
      running_.erase(it);
      curl_multi_remove_handle(multi_, easy);
      complete(*job, result);
      deliver(std::move(job));
    }
    // Sleeps until there is network activity, a wakeup from another thread, or 250 ms have passed.
    // A wakeup sent before the wait begins isn't lost; it ends the next wait at once.
    curl_multi_poll(multi_, nullptr, 0, 250, nullptr);
  }
  // Handles must leave the multi before they are freed and before the multi itself is cleaned up.
  for (auto& [easy, job] : running_) curl_multi_remove_handle(multi_, easy);
  running_.clear();
}

// Turns curl's result into the job's outcome on the worker. When writeBody refuses data, curl
// reports just a write error, so the size limit and the file's errno are checked before curl's own
// code.
void HttpMulti::complete(Job& job, CURLcode result) {
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status != 0) job.status = status;
  if (result != CURLE_OK && (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED)) {
    job.tooLarge = true;
    job.error = "reply larger than " + std::to_string(job.maxBodyBytes) + " bytes";
    job.failure = HttpFailure::TooLarge;
  } else if (result != CURLE_OK && job.writeErrno != 0) {
    job.error = std::string("cannot write the downloaded file: ") + std::strerror(job.writeErrno);
    job.failure = HttpFailure::Storage;
  } else if (result != CURLE_OK) {
    job.error = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(result);
    if (result == CURLE_UNSUPPORTED_PROTOCOL && isRedirect(status)) job.error = "redirect refused: " + job.error;
    job.failure = failureOf(result);
  } else if (status >= 400) {
    job.error = "HTTP " + std::to_string(status);
    job.failure = HttpFailure::Status;
  } else if (job.resume && !job.toFile && job.bodyStarted) {
    job.error = "HTTP " + std::to_string(status) + " does not continue the file";
    job.failure = HttpFailure::Other;
  }
  // An empty 200 to a resumed request: the whole body is nothing.
  if (job.resume && !job.bodyStarted && job.status == 200 && job.error.empty()) job.startBody();
  // An earlier error wins over one from closing the file, since it is nearer the cause.
  if (std::string err = job.finishFile(job.error.empty()); !err.empty() && job.error.empty()) {
    job.error = std::move(err);
    job.failure = job.writeErrno != 0 ? HttpFailure::Storage : HttpFailure::Other;
  }
  job.finishDigest();
}

void HttpMulti::deliver(std::shared_ptr<Job> job) {
  {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(job));
  }
  replied_.notify_all();
}

void HttpMulti::poll() {
  if (inflight_.empty()) return;
  std::vector<std::shared_ptr<Job>> done;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short; the results are then handled without holding up the worker.
    done.swap(results_);
  }
  for (auto& job : done) {
    auto it = inflight_.find(job->id);
    if (it == inflight_.end()) continue;  // aborted meanwhile
    std::shared_ptr<HttpTransfer> t = std::move(it->second.transfer);
    inflight_.erase(it);
    t->bytes_ = std::move(job->bytes);
    t->headers_ = std::move(job->responseHeaders);
    t->sha256_ = std::move(job->sha256);
    t->resumedFrom_ = job->resumedFrom;
    t->finish(job->status, std::move(job->error), job->failure);
  }
  // Transfers still under way only pick up their progress; the maximum keeps it from going down.
  for (auto& [id, f] : inflight_)
    f.transfer->progress_ = std::max(f.transfer->progress_, f.job->progress.load(std::memory_order_relaxed));
}

}  // namespace detail

void HttpTransfer::abort() {
  if (done_) return;
  // The transfers' table may hold the last reference, and the abort drops it, so this one keeps
  // the object alive until finish() is done.
  const auto keep = shared_from_this();
  if (auto owner = owner_.lock())
    owner->abort(*this);
  else
    finish(0, "aborted", HttpFailure::Aborted);
}

// ---------------------------------------------------------------------------------------
// HttpClient

HttpClient::HttpClient() {
  initCurlOnce();
  multi_ = std::make_shared<detail::HttpMulti>();
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpTransfer> HttpClient::send(HttpRequest request) {
  // The shared pointer is passed along so that the transfer can refer back to the multi without
  // keeping it alive.
  return multi_->start(multi_, std::move(request));
}

void HttpClient::poll() { multi_->poll(); }

size_t HttpClient::active() const { return multi_->active(); }

bool HttpClient::waitForReply(double seconds) { return multi_->waitForReply(seconds); }

void HttpClient::setDefaultTimeout(double seconds) {
  // Zero or less restores the built-in default. Transfers already started keep the timeout they
  // were given.
  multi_->defaultTimeout = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

// Read when a transfer starts, so it applies to later ones only; an empty path leaves curl's own
// choice of certificates.
void HttpClient::setCaFile(std::string path) { multi_->caFile = std::move(path); }

}  // namespace engine
