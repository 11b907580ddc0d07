#include "Runtime/Store/JsonFile.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/StoreFiles.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A damaged file whose aside name would be too long for the file system cannot be renamed:
// it must stay exactly as it was, and no save may replace it.
TEST(JsonFileTest, DamagedFileThatCannotBeSetAsideIsNeverSavedOver) {
  rt::log::setQuiet(true);
  rt::log::capture(true);
  const fs::path dir = testsupport::freshDir("jsonfile-noaside");
  const fs::path path = dir / (std::string(240, 'n') + ".json");
  storetest::writeBytes(path, "{damaged");

  rt::JsonFile file(path);
  EXPECT_EQ(file.load(), json::object());
  EXPECT_FALSE(file.save({{"finalScore", 1}}));

  EXPECT_EQ(storetest::readBytes(path), "{damaged");
  EXPECT_FALSE(fs::exists(file.tempPath()));
  const std::string log = rt::log::captured();
  EXPECT_NE(log.find("cannot set it aside"), std::string::npos) << log;
  EXPECT_NE(log.find("File name too long"), std::string::npos) << log;
  EXPECT_NE(log.find("could not be set aside"), std::string::npos) << log;
  rt::log::capture(false);
  rt::log::setQuiet(false);
}

}  // namespace
