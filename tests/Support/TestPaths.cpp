/*
 * Puts the process id in the directory name, so test programs running side by side keep apart.
 */
#include "Support/TestPaths.hpp"

#include <unistd.h>

namespace testsupport {

std::filesystem::path freshDir(const std::string& name) {
  const auto dir = buildDir() / "test-tmp" / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
