#pragma once
// The setting of a store test: a fresh folder named after the test, and the log quiet and
// captured, so that a test can read what the store said about its files.

#include <gtest/gtest.h>
#include <filesystem>

#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

namespace storetest {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  testsupport::LogCapture logs;
  std::filesystem::path dir;
};

}  // namespace storetest
