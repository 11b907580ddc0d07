#include "Runtime/Services/OpenAddress.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include <cerrno>
#include <cstring>
#include <thread>

#include "Runtime/Core/Log.hpp"

extern char** environ;

namespace rt {

bool isOpenableAddress(std::string_view a) {
  std::string_view rest;
  if (a.starts_with("https://"))
    rest = a.substr(8);
  else if (a.starts_with("http://"))
    rest = a.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
  for (unsigned char c : a)
    if (c <= 32 || c == 127) return false;
  return true;
}

namespace {

#if defined(__EMSCRIPTEN__)
// A web page has no launcher of its own: its backend installs one that opens a tab.
constexpr AddressOpener kLauncher = nullptr;
#else
// The desktop's launcher, started directly with the address as its one argument.
bool openWithLauncher(const std::string& address) {
  std::string arg(address);
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (err != 0) {
    log::warn("cannot open {}: {}", address, std::strerror(err));
    return false;
  }
  // The launcher is reaped as soon as it ends, by a thread of its own that does nothing but
  // wait for it: the game never blocks on it, and no finished launcher lingers as a zombie
  // until the next launch. (A handler for child signals would reap other children too, and
  // a frame-loop poll would tie a service to the loop.)
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
constexpr AddressOpener kLauncher = openWithLauncher;
#endif

AddressOpener installedOpener = kLauncher;

}  // namespace

void setAddressOpener(AddressOpener opener) { installedOpener = opener ? opener : kLauncher; }

bool openAddress(std::string_view address) {
  if (!isOpenableAddress(address)) {
    log::warn("refused to open '{}': only http and https addresses are opened", address);
    return false;
  }
  if (const char* off = std::getenv("LB_NO_BROWSER"); off && *off) {
    // Tests and bots: say what would have been opened, open nothing.
    log::info("would open {}", address);
    return true;
  }
  if (!installedOpener) {
    log::warn("cannot open {}: nothing here opens addresses", address);
    return false;
  }
  if (!installedOpener(std::string(address))) return false;
  log::info("opened {}", address);
  return true;
}

}  // namespace rt
