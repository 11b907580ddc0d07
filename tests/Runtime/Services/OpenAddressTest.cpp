// Opening an address through the opener a backend installs (the web page opens a tab): only
// addresses we are willing to open reach it, exactly as given, and taking it away brings back
// the desktop's launcher.

#include "Runtime/Services/OpenAddress.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> reached;  // what the installed opener was given, in order
bool openerSucceeds = true;

bool recordingOpener(const std::string& address) {
  reached.push_back(address);
  return openerSucceeds;
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

// Other tests of the program turn the browser off with LB_NO_BROWSER, which would stop every
// address before the opener: here it is unset, and it and PATH are put back afterwards.
class AddressOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LB_NO_BROWSER");
    reached.clear();
    openerSucceeds = true;
  }
  void TearDown() override {
    rt::setAddressOpener(nullptr);
    restore("LB_NO_BROWSER", noBrowser_);
    restore("PATH", path_);
  }
  testsupport::LogCapture logs;

 private:
  std::optional<std::string> noBrowser_ = environment("LB_NO_BROWSER");
  std::optional<std::string> path_ = environment("PATH");
};

}  // namespace

TEST_F(AddressOpenerTest, OpenableAddressesReachTheOpenerAsGivenAndItsAnswerIsReturned) {
  struct Case {
    const char* address;
    bool opens;  // what the opener answers
  };
  const Case cases[] = {
      {"https://example.org/games?level=3&from=menu#top", true},
      {"http://example.org", true},
      {"https://rate.invalid/ladybug", false},  // the page could not open a tab
  };
  rt::setAddressOpener(recordingOpener);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    reached.clear();
    openerSucceeds = c.opens;
    EXPECT_EQ(rt::openAddress(c.address), c.opens);
    EXPECT_EQ(reached, std::vector<std::string>{c.address});
  }
  EXPECT_NE(logs.text().find("opened https://example.org/games?level=3&from=menu#top"), std::string::npos)
      << logs.text();

  // Refused addresses never reach it, whatever it would have said.
  reached.clear();
  openerSucceeds = true;
  for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "https://a b", "https://-x.org", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(rt::openAddress(refused));
  }
  EXPECT_TRUE(reached.empty());

  // With the browser turned off, nothing is opened at all: the address is only logged.
  ::setenv("LB_NO_BROWSER", "1", 1);
  EXPECT_TRUE(rt::openAddress("https://example.org/"));
  EXPECT_TRUE(reached.empty());
  EXPECT_NE(logs.text().find("would open https://example.org/"), std::string::npos);
}

// The launcher is a stand-in xdg-open first on PATH that writes down the arguments it was given
// and its process number.
TEST_F(AddressOpenerTest, ANullOpenerBringsBackTheDesktopLauncher) {
  const fs::path dir = testsupport::freshDir("open-address-launcher");
  const fs::path said = dir / "arguments";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$$\" > '" << said.string() << ".part' && mv '" << said.string()
           << ".part' '" << said.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);

  rt::setAddressOpener(recordingOpener);
  rt::setAddressOpener(nullptr);
  const std::string address = "https://example.org/a;b&c";
  ASSERT_TRUE(rt::openAddress(address)) << logs.text();
  EXPECT_TRUE(reached.empty()) << "the opener taken away is not used";

  // The launcher runs on its own; the game does not wait for it, the test does.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(said) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(said)) << "the launcher was not started";
  std::ifstream in(said);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1") << "the address is one argument";
  EXPECT_EQ(first, address);

  // Once it has ended, the launcher is reaped without another launch: no zombie is left.
  std::string pid;
  std::getline(in, pid);
  ASSERT_FALSE(pid.empty());
  const fs::path proc = fs::path("/proc") / pid;
  while (fs::exists(proc) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(proc)) << "launcher " << pid << " was left unreaped";
}
