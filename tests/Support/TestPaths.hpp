#pragma once
// Where tests find the source tree (reference images, fixtures) and the build tree (assets,
// the game program).

#include <filesystem>

namespace testsupport {

inline std::filesystem::path sourceDir() { return LB_SOURCE_DIR; }
inline std::filesystem::path buildDir() { return LB_BUILD_DIR; }
/// A fresh, empty directory under the build tree for one test's files.
std::filesystem::path freshDir(const std::string& name);

}  // namespace testsupport
