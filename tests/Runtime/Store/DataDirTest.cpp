#include "Runtime/Store/DataDir.hpp"

#include "Runtime/Core/Log.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with none, unsets) an environment variable for one test and puts it back after.
class EnvGuard {
 public:
  EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Where the saves go with neither variable set: the account's home, or the current directory.
std::string withoutEnvironment() {
  const passwd* account = ::getpwuid(::getuid());
  if (account && account->pw_dir && account->pw_dir[0] == '/') {
    return std::string(account->pw_dir) + "/.local/share/ladybug-bay";
  }
  return "ladybug-bay-data";
}

TEST(DataDirTest, FollowsTheDesktopBaseDirectories) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/ladybug-bay"},           {std::nullopt, "/h", "/h/.local/share/ladybug-bay"},
      {"", "/h", "/h/.local/share/ladybug-bay"},          {"relative/data", "/h", "/h/.local/share/ladybug-bay"},
      {std::nullopt, std::nullopt, withoutEnvironment()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EnvGuard xdg("XDG_DATA_HOME", c.xdg);
    EnvGuard home("HOME", c.home);
    EXPECT_EQ(rt::defaultDataDir().string(), c.expected);
  }
}

}  // namespace
