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

// The web page mirrors the data directory whenever savesCompleted has moved: it moves once for
// every save that put its file in place, from any JsonFile, and never for one that did not.
TEST(JsonFileTest, SavesCompletedCountsOnlySavesThatPutTheirFileInPlace) {
  using Step = rt::JsonFile::SaveStep;
  struct Case {
    const char* what;
    void (*breakDisk)(const fs::path& temp);
    Step last;
    bool ok;
    std::uint64_t counted;
  };
  const Case cases[] = {
      {"a whole save", nullptr, Step::SyncDirectory, true, 1},
      {"stopped after writing the temporary file", nullptr, Step::WriteTemp, true, 0},
      {"stopped after keeping the backup", nullptr, Step::KeepBackup, true, 0},
      {"disk full", [](const fs::path& temp) { fs::create_symlink("/dev/full", temp); }, Step::SyncDirectory, false,
       0},
      {"temporary name taken by a directory", [](const fs::path& temp) { fs::create_directory(temp); },
       Step::SyncDirectory, false, 0},
  };
  rt::log::setQuiet(true);
  rt::log::capture(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = testsupport::freshDir("jsonfile-counted");
    rt::JsonFile file(dir / "progress.json");
    const std::uint64_t first = rt::JsonFile::savesCompleted();
    ASSERT_TRUE(file.save({{"finalScore", 100}}));  // a first save, so the next keeps a backup
    EXPECT_EQ(rt::JsonFile::savesCompleted(), first + 1);

    if (c.breakDisk) c.breakDisk(file.tempPath());
    const std::uint64_t before = rt::JsonFile::savesCompleted();
    EXPECT_EQ(file.save({{"finalScore", 200}}, c.last), c.ok);
    EXPECT_EQ(rt::JsonFile::savesCompleted(), before + c.counted);
    EXPECT_EQ(storetest::readJson(file.path())["finalScore"], c.counted != 0 ? 200 : 100);
  }
  // Every file counts towards the one figure.
  const fs::path dir = testsupport::freshDir("jsonfile-counted-two");
  const std::uint64_t before = rt::JsonFile::savesCompleted();
  ASSERT_TRUE(rt::JsonFile(dir / "progress.json").save({{"finalScore", 1}}));
  ASSERT_TRUE(rt::JsonFile(dir / "settings.json").save({{"muted", true}}));
  EXPECT_EQ(rt::JsonFile::savesCompleted(), before + 2);
  rt::log::capture(false);
  rt::log::setQuiet(false);
}

}  // namespace
