#pragma once
// Where tests find the source tree (reference images, fixtures) and the build tree (assets,
// the game program). Header only, so that benchmarks can use it without the test framework.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path sourceDir() { return LB_SOURCE_DIR; }
inline std::filesystem::path buildDir() { return LB_BUILD_DIR; }
/// A fresh, empty directory under the build tree for one test's files.
inline std::filesystem::path freshDir(const std::string& name) {
  const auto dir = buildDir() / "test-tmp" / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
