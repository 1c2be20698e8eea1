// pinyin-server: the app server and static resource host.
#include <httplib.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

#include "server/App.h"
#include "server/Front.h"
#include "server/Options.h"

using namespace pinyin::server;

int main(int argc, char **argv) {
  ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "pinyin-server: " << parsed.error << "\n" << kUsage;
    return 2;
  }
  const Options &opt = parsed.options;
  if (opt.help) {
    std::cout << kUsage;
    return 0;
  }

  // SIGINT and SIGTERM are taken by a watcher thread that stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before this function starts its watcher, because new threads inherit the mask; a
  // thread with these signals unblocked could take one and end the process by default action.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Every open connection is a descriptor: take what the system allows.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // Declared outside the try so the handler at the end can still report through it.
  Log log;
  try {
    Clock clock = systemClock();
    Router server;
    FrontLimits limits;
    limits.threads = opt.threads;
    limits.perAddress = opt.perAddress;
    limits.maxBodyBytes = kMaxBodyBytes;
    // Read again, since raising the limit may have failed. 64 descriptors are held back for other
    // uses than connections: a limit of 1024 allows 960, one of 64 or less allows 1, and the
    // result is capped at 1,000,000. With no limit, the default of FrontLimits stays.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
      limits.maxConnections =
          static_cast<int>(std::min<rlim_t>(files.rlim_cur > 64 ? files.rlim_cur - 64 : 1, 1'000'000));
    Front front(server, log, limits);
    // Cleared so that a failure which sets no errno is not reported with a stale one.
    errno = 0;
    // Binding comes before the storage is opened, so a start that fails on a busy port leaves the
    // database untouched; the base address below also needs the port returned here.
    int port = front.bind(opt.host, opt.port);
    if (port <= 0) {
      // Copied at once, because building the message may change errno.
      int error = errno;
      std::string where = opt.host + ":" + std::to_string(opt.port);
      if (error == EADDRINUSE)
        log.error("cannot listen on " + where + ": port " + std::to_string(opt.port) +
                  " is already in use (another pinyin-server running?)");
      else
        log.error("cannot listen on " + where + (error ? std::string(": ") + std::strerror(error) : ""));
      return 1;
    }
    std::string base = baseUrl(opt.host, port);

    std::unique_ptr<Store> store = openStore(opt.db);
    Providers providers;
    if (opt.dev) {
      providers.dev = std::make_shared<DevProvider>(clock, log, base + "/pages/avatar.png");
      // One shared object fills all three roles. Dev mode wins over --wechat and --sms, whose
      // settings are then not even read.
      providers.wechat = providers.dev;
      providers.text = providers.dev;
    }
    if (opt.wechat && !opt.dev) {
      auto settings = wechatSettingsFromEnv();
      if (!settings) {
        log.error("--wechat needs PINYIN_WECHAT_APPID and PINYIN_WECHAT_SECRET");
        // Missing settings exit with 2, like bad options; failures to bind or start exit with 1.
        return 2;
      }
      providers.wechat = makeWeChatOAuth(std::move(*settings), log);
    }
    if (opt.sms && !opt.dev) {
      auto settings = textGatewaySettingsFromEnv();
      if (!settings) {
        log.error("--sms needs PINYIN_SMS_URL and PINYIN_SMS_TOKEN");
        return 2;
      }
      providers.text = makeTextGateway(std::move(*settings), log);
    }

    AppConfig config;
    config.fixedPhoneCode = opt.devCode;
    config.resourceBase = opt.resourceBase.value_or(base);
    // A content folder that does not exist throws here and ends in the handler below. The app
    // keeps references to the store, log and server-independent state, so they must outlive it.
    App app(config, *store, StaticFiles(opt.content), providers, log, clock);
    app.install(server);

    std::thread watcher([&] {
      int signal = 0;
      // Takes a blocked signal as a plain return value, so logging and stopping run in normal
      // thread context, not in a signal handler.
      sigwait(&stopSignals, &signal);
      if (signal != 0) log.info("stopping on signal " + std::to_string(signal));
      front.stop();
    });

    log.info("listening on " + base + " storage " + describeStore(opt.db) + " schema " +
             std::to_string(store->schemaVersion()) + (opt.content ? " content " + *opt.content : " no content") +
             (opt.dev ? " dev mode" : "") + (providers.wechat && !opt.dev ? " wechat" : "") +
             (providers.text && !opt.dev ? " sms" : ""));
    bool loopback = opt.host == "127.0.0.1" || opt.host == "localhost" || opt.host == "::1";
    if (opt.dev && !loopback) log.error("dev mode on " + opt.host + ": anyone who reaches it can sign in as anyone");
    bool ok = front.run();
    if (watcher.joinable()) {
      // The signal is blocked in the watcher too, so it ends sigwait instead of the process; the
      // log then names SIGTERM although nobody sent one from outside. The join must come before
      // the locals the watcher captured by reference go away.
      pthread_kill(watcher.native_handle(), SIGTERM);  // wake it when listen ended on its own
      watcher.join();
    }
    log.info("stopped");
    return ok ? 0 : 1;
  } catch (const std::exception &e) {
    log.error(std::string("cannot start: ") + e.what());
    return 1;
  }
}
