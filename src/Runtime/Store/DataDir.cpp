#include "Runtime/Store/DataDir.hpp"

#include "Runtime/Core/Log.hpp"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace rt {
namespace fs = std::filesystem;

namespace {

// An environment variable that holds an absolute path; relative ones are ignored, as the
// desktop's base-directory rules ask.
const char* absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

fs::path defaultDataDir() {
  if (const char* xdg = absoluteEnv("XDG_DATA_HOME")) return fs::path(xdg) / "ladybug-bay";
  const char* home = absoluteEnv("HOME");
  if (!home) {
    const passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/') home = account->pw_dir;
  }
  if (home) return fs::path(home) / ".local" / "share" / "ladybug-bay";
  log::warn("neither XDG_DATA_HOME nor HOME is set and the account has no home; keeping saves in ./ladybug-bay-data");
  return fs::path("ladybug-bay-data");
}

}  // namespace rt
