#include "Runtime/Store/JsonFile.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/StoreFiles.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A damaged file whose aside name would be too long for the file system cannot be renamed:
// it must stay exactly as it was, and no save may replace it.
TEST(JsonFileTest, DamagedFileThatCannotBeSetAsideIsNeverSavedOver) {
  testsupport::LogCapture logs;
  const fs::path dir = testsupport::freshDir("jsonfile-noaside");
  const fs::path path = dir / (std::string(240, 'n') + ".json");
  storetest::writeBytes(path, "{damaged");

  rt::JsonFile file(path);
  EXPECT_EQ(file.load(), json::object());
  EXPECT_FALSE(file.save({{"finalScore", 1}}));

  EXPECT_EQ(storetest::readBytes(path), "{damaged");
  EXPECT_FALSE(fs::exists(file.tempPath()));
  const std::string log = logs.text();
  EXPECT_NE(log.find("cannot set it aside"), std::string::npos) << log;
  EXPECT_NE(log.find("File name too long"), std::string::npos) << log;
  EXPECT_NE(log.find("could not be set aside"), std::string::npos) << log;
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
      {"disk full", [](const fs::path& temp) { fs::create_symlink("/dev/full", temp); }, Step::SyncDirectory, false, 0},
      {"temporary name a link into a missing folder",
       [](const fs::path& temp) { fs::create_symlink(temp.parent_path() / "gone" / "x", temp); }, Step::SyncDirectory,
       false, 0},
  };
  testsupport::LogCapture logs;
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
}

}  // namespace

namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

// A file nested far past any save the game writes is damage like any other: set aside whole, the
// backup read instead, and the next save goes through. Saves and settings share this reader.
TEST(JsonFileTest, AFileNestedTooDeepIsSetAsideAndTheBackupIsUsed) {
  testsupport::LogCapture logs;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a list", nested(150000)},
      {"records",
       [] {
         std::string s;
         for (int i = 0; i < 150000; ++i) s += "{\"a\":";
         return s + "1" + std::string(150000, '}');
       }()},
      {"inside a record", "{\"progress\": " + nested(300) + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    const fs::path dir = testsupport::freshDir("jsonfile-deep");
    const fs::path path = dir / "settings.json";
    storetest::writeBytes(path, c.bytes);
    storetest::writeBytes(dir / "settings.json.bak", R"({"muted": true})");

    rt::JsonFile file(path);
    EXPECT_EQ(file.load(), json({{"muted", true}}));
    const auto aside = storetest::setAside(dir, "settings.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(storetest::readBytes(aside[0]), c.bytes);
    EXPECT_NE(logs.text().find("nested more than 256"), std::string::npos) << logs.text();
    EXPECT_TRUE(file.save({{"muted", false}}));
    EXPECT_EQ(storetest::readJson(path), json({{"muted", false}}));
  }
}

// A save that is there but cannot be read is not damage: it stays exactly where and as it is,
// the backup stands in for it, and no save replaces it in this run.
TEST(JsonFileTest, AFileThatCannotBeReadIsLeftAsItIsAndNeverSavedOver) {
  testsupport::LogCapture logs;
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    bool needsPermissions;
  };
  const Case cases[] = {
      {"a directory at its name",
       [](const fs::path& p) {
         fs::create_directory(p);
         storetest::writeBytes(p / "inside", "kept");
       },
       false},
      {"no read permission",
       [](const fs::path& p) {
         storetest::writeBytes(p, R"({"finalScore": 5})");
         fs::permissions(p, fs::perms::none);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && !storetest::permissionsApply()) continue;  // root reads anything
    logs.clear();
    const fs::path dir = testsupport::freshDir("jsonfile-unreadable");
    const fs::path path = dir / "save.json";
    c.make(path);
    storetest::writeBytes(dir / "save.json.bak", R"({"finalScore": 3})");
    const auto before = fs::status(path);

    rt::JsonFile file(path);
    EXPECT_EQ(file.load(), json({{"finalScore", 3}}));
    EXPECT_FALSE(file.save({{"finalScore", 0}}));

    EXPECT_EQ(fs::status(path).type(), before.type());
    EXPECT_EQ(fs::status(path).permissions(), before.permissions());
    EXPECT_TRUE(storetest::setAside(dir, "save.json").empty());
    EXPECT_EQ(storetest::readJson(dir / "save.json.bak"), json({{"finalScore", 3}}));
    EXPECT_NE(logs.text().find("cannot be read"), std::string::npos) << logs.text();
    fs::permissions(path, fs::perms::owner_all);
  }
}

// A directory left at a name the save writes through (by hand, or by some other program) is
// moved out of the way, kept with what it holds, and the save completes, this run and the next.
TEST(JsonFileTest, ADirectoryAtTheTemporaryOrBackupNameDoesNotStopTheSave) {
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  for (const char* stray : {"save.json.tmp", "save.json.bak", "save.json.bak.tmp"}) {
    SCOPED_TRACE(stray);
    const fs::path dir = testsupport::freshDir("jsonfile-stray");
    const fs::path path = dir / "save.json";
    storetest::writeBytes(path, R"({"finalScore": 1})");
    fs::create_directory(dir / stray);
    storetest::writeBytes(dir / stray / "inside", "kept");

    rt::JsonFile file(path);
    EXPECT_EQ(file.load(), json({{"finalScore", 1}}));
    EXPECT_TRUE(file.save({{"finalScore", 2}}));
    EXPECT_TRUE(file.save({{"finalScore", 3}}));
    EXPECT_EQ(storetest::readJson(path), json({{"finalScore", 3}}));
    EXPECT_EQ(storetest::readJson(file.backupPath()), json({{"finalScore", 2}}));
    EXPECT_EQ(storetest::readBytes(dir / (std::string(stray) + ".stray") / "inside"), "kept");
  }
}
