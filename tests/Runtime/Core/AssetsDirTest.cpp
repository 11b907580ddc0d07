// Where the game finds its assets at run time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Runtime/Core/AssetsDir.hpp"
#include "Support/TestPaths.hpp"

namespace {

using namespace rt;

TEST(AssetsDir, OverrideThenEnvironmentThenNextToTheProgram) {
  EXPECT_EQ(findAssetsDir("/some/where"), "/some/where");
  ::setenv("LB_ASSETS_DIR", "/from/env", 1);
  EXPECT_EQ(findAssetsDir(), "/from/env");
  ::unsetenv("LB_ASSETS_DIR");
  // Tests live in <build>/tests: the build's assets folder is the parent's.
  EXPECT_EQ(std::filesystem::weakly_canonical(findAssetsDir()),
            std::filesystem::weakly_canonical(testsupport::buildDir() / "assets"));
}

}  // namespace
