/*
 * Exercises the saved store against a real directory: values are set in memory, flushed to a JSON
 * file and read back through a newly opened store, so a match shows that the data went through the
 * file. Around that round trip the tests stage damage, crashes and disk failures, then inspect the
 * file, its backup, the set-aside copies and the log. The fixture's directory is shared state:
 * several tests point it at a fresh one for each case, and the helpers follow it because they
 * build their paths from it on each call.
 */
#include "Runtime/Store/LocalStore.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/StoreFiles.hpp"
#include "Runtime/Store/StoreFixture.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using rt::JsonFile;
using rt::LocalStore;
using storetest::readBytes;
using storetest::readJson;
using storetest::writeBytes;

const char* const kName = "quinterra2_custom_editon";

class LocalStoreTest : public storetest::StoreFixture {
 protected:
  // Uses the fixture's store name, which the name test lists as accepted, and moves the store out
  // of the optional so that the caller owns it.
  LocalStore openStore(const fs::path& in) {
    auto store = LocalStore::open(in, kName);
    EXPECT_TRUE(store.has_value());
    return std::move(*store);
  }
  LocalStore openStore() { return openStore(dir); }
  fs::path file() const { return dir / (std::string(kName) + ".json"); }

  // A store holding {"finalScore": score}, flushed.
  void saveScore(int score) {
    LocalStore store = openStore();
    store.set("finalScore", score);
    // ASSERT_TRUE leaves by a plain return, so this helper must be void; a failed flush is
    // recorded, but the calling test carries on.
    ASSERT_TRUE(store.flush());
  }
  // Opens a new store so that the answer comes from disk. The value is copied out before the store
  // goes away, and the text "missing" keeps an absent key apart from a stored null.
  json scoreOnReopen() {
    LocalStore store = openStore();
    const json* v = store.get("finalScore");
    return v ? *v : json("missing");
  }
};

TEST_F(LocalStoreTest, EveryValueTypeSurvivesAReopen) {
  // The big value, 9007199254740992, sits where a double stops holding every whole number. The
  // empty list, empty record and nulls check that nothing is dropped for being empty.
  const std::vector<std::pair<std::string, json>> values = {
      {"int", 42},
      {"negative", -7},
      {"big", std::int64_t(1) << 53},
      {"real", 2.5},
      {"wholeReal", 870.0},
      {"list", json::array({0, 1, 2, 5})},
      {"emptyList", json::array()},
      {"record", {{"id", "AC_FirstBug"}, {"available", false}, {"text", "Throw the ladybug for the first time"}}},
      {"emptyRecord", json::object()},
      {"nested", {{"levels", json::array({json::array({1, 2.25}), {{"deep", {{"none", nullptr}}}}})}}},
      {"none", nullptr},
  };
  {
    LocalStore store = openStore();
    for (const auto& [key, value] : values) store.set(key, value);
    ASSERT_TRUE(store.flush());
  }
  LocalStore store = openStore();
  EXPECT_EQ(store.size(), values.size());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    const json* got = store.get(key);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, value);
    // 870.0 must come back a real and 42 an integer, not merely an equal number.
    EXPECT_EQ(got->is_number_float(), value.is_number_float());
    EXPECT_EQ(got->type() == json::value_t::null, value.is_null());
  }
  // A stored null counts as present: get gives a pointer to a null value, while an absent key
  // gives a null pointer.
  EXPECT_TRUE(store.has("none"));
  EXPECT_FALSE(store.has("missing"));
  EXPECT_EQ(store.get("missing"), nullptr);
}

TEST_F(LocalStoreTest, MissingFileIsAnEmptyStoreAndItsDirectoryIsMade) {
  // Neither level exists yet, so opening has to make both. The empty log shows that a first run is
  // not reported as damage.
  const fs::path deep = dir / "a" / "b";
  LocalStore store = openStore(deep);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(logs.text(), "");
  EXPECT_EQ(store.file(), deep / (std::string(kName) + ".json"));
}

TEST_F(LocalStoreTest, ClearedStoreIsEmptyAfterReopen) {
  {
    LocalStore store = openStore();
    store.set("progress", json::array({0, 1, 2}));
    store.set("finalScore", 870);
    store.set("JumpingPower", 10);
    ASSERT_TRUE(store.flush());
  }
  {
    LocalStore store = openStore();
    // The result tells whether the key was there, so removing it twice gives true, then false.
    EXPECT_TRUE(store.remove("JumpingPower"));
    EXPECT_FALSE(store.remove("JumpingPower"));
    store.clear();
    EXPECT_EQ(store.size(), 0u);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(openStore().size(), 0u);
  // An empty store is written out as an empty record; its file is not deleted.
  EXPECT_EQ(readJson(file()), json::object());
}

TEST_F(LocalStoreTest, BackupHoldsThePreviousSave) {
  // The first flush has nothing to keep. The second finds 100 in place, so 100 moves to the backup
  // and 200 becomes the save.
  saveScore(100);
  saveScore(200);
  EXPECT_EQ(readJson(file())["finalScore"], 200);
  EXPECT_EQ(readJson(file().string() + ".bak")["finalScore"], 100);
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(file().string() + ".bak.tmp"));
}

// A crash at each step of a flush: before the rename the previous save is what a reopen finds,
// after it the new one; either way the next flush completes and leaves no stray files.
TEST_F(LocalStoreTest, FlushInterruptedByACrashLeavesAReadableSave) {
  struct Case {
    JsonFile::SaveStep crashAfter;
    int found;
  };
  for (const Case c : {Case{JsonFile::SaveStep::WriteTemp, 100}, Case{JsonFile::SaveStep::KeepBackup, 100},
                       Case{JsonFile::SaveStep::Replace, 200}}) {
    SCOPED_TRACE(int(c.crashAfter));
    dir = testsupport::freshDir("crash");
    saveScore(100);
    {
      LocalStore store = openStore();
      store.set("finalScore", 200);
      // Stopping early at the requested step still returns true. Destroying the store afterwards
      // must not finish the save, or the first two cases would find 200 instead of 100.
      ASSERT_TRUE(store.flushUntil(c.crashAfter));
    }
    EXPECT_EQ(scoreOnReopen(), c.found);
    EXPECT_TRUE(storetest::setAside(dir, file().filename().string()).empty());

    saveScore(300);
    EXPECT_EQ(scoreOnReopen(), 300);
    // The backup takes what the reopen found, 100 or 200 by case, so an unfinished save left under
    // a temporary name is never mistaken for the previous one.
    EXPECT_EQ(readJson(file().string() + ".bak")["finalScore"], c.found);
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(file().string() + ".bak.tmp"));
  }
}

TEST_F(LocalStoreTest, DamagedFileIsSetAsideAndTheBackupOrNothingIsUsed) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  // The cut-short text is 21 bytes long, so the parser fails at byte 22, where the input ends. The
  // last three cases are valid JSON, yet count as damage because the top level must be a record.
  const std::vector<Case> cases = {
      {"cut short", R"({"progress": [0, 1, 2)", "parse error at byte 22"},
      {"empty", "", "parse error at byte 1"},
      {"garbage", "\x01\x02 not json", "parse error at byte 1"},
      {"a list", "[0, 1, 2]", "holds a JSON array, not a record of keys"},
      {"a number", "870", "holds a JSON number, not a record of keys"},
      {"none", "null", "holds a JSON null, not a record of keys"},
  };
  for (const Case& c : cases) {
    for (const bool withBackup : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (withBackup ? " with a backup" : " without a backup"));
      dir = testsupport::freshDir("damaged");
      if (withBackup) {
        // Two saves are needed, since the first leaves no backup. After 100 and then 200 the
        // backup holds 100, which is the score expected once the main file is damaged.
        saveScore(100);
        saveScore(200);
      }
      writeBytes(file(), c.bytes);
      // Started after the preparing saves, so it holds only what happens from the damaged open
      // onwards.
      testsupport::LogCapture logs;

      EXPECT_EQ(scoreOnReopen(), withBackup ? json(100) : json("missing"));

      const auto aside = storetest::setAside(dir, file().filename().string());
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readBytes(aside[0]), c.bytes);
      // Opening moves the damaged file away but writes no replacement; the name stays free until
      // the next flush.
      EXPECT_FALSE(fs::exists(file()));
      const std::string log = logs.text();
      EXPECT_NE(log.find(file().string()), std::string::npos) << log;
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
      EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
      EXPECT_EQ(log.find("using the backup") != std::string::npos, withBackup) << log;

      // The next flush saves beside the damaged file, never over it, and keeps the backup.
      saveScore(300);
      EXPECT_EQ(readBytes(aside[0]), c.bytes);
      if (withBackup) {
        // With the main name vacant, the save of 300 has no previous file to keep, so 100 stays in
        // the backup.
        EXPECT_EQ(readJson(file().string() + ".bak")["finalScore"], 100);
      }
    }
  }
}

TEST_F(LocalStoreTest, DamagedBackupIsSetAsideToo) {
  writeBytes(file(), "{oops");
  // This one parses but is a list, so the two files are rejected for different reasons, and each
  // is set aside under its own name.
  writeBytes(file().string() + ".bak", "[]");
  EXPECT_EQ(openStore().size(), 0u);
  EXPECT_EQ(storetest::setAside(dir, file().filename().string()).size(), 1u);
  EXPECT_EQ(storetest::setAside(dir, file().filename().string() + ".bak").size(), 1u);
  EXPECT_NE(logs.text().find("starting empty"), std::string::npos);
}

TEST_F(LocalStoreTest, FileDamagedAgainGetsItsOwnAsideName) {
  for (const char* bytes : {"{first", "{second", "{third"}) {
    // Each open moves the file away and frees its name for the next round. The contents are sorted
    // before comparing, so the order of the aside names does not matter.
    writeBytes(file(), bytes);
    openStore();
  }
  const auto aside = storetest::setAside(dir, file().filename().string());
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> kept;
  for (const auto& p : aside) kept.push_back(readBytes(p));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second", "{third"}));
}

// Whatever stops a flush, the store says so, the log names the file and the reason, and the
// last good save is still there to be read.
TEST_F(LocalStoreTest, FailedFlushKeepsTheLastGoodSave) {
  struct Case {
    const char* what;
    void (*breakDisk)(const fs::path& dir, const fs::path& temp);
    const char* reason;
    bool needsPermissions;
  };
  // Writes to /dev/full fail as on a full disk, the link into a missing folder fails when the file
  // is opened, and mode 0555 forbids creating a file in the directory.
  const Case cases[] = {
      {"disk full", [](const fs::path&, const fs::path& temp) { fs::create_symlink("/dev/full", temp); },
       "No space left on device", false},
      {"temporary name a link into a missing folder",
       [](const fs::path& d, const fs::path& temp) { fs::create_symlink(d / "gone" / "x", temp); },
       "No such file or directory", false},
      {"read-only directory", [](const fs::path& d, const fs::path&) { ::chmod(d.c_str(), 0555); }, "Permission denied",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsPermissions && !storetest::permissionsApply()) continue;  // root writes anyway
    dir = testsupport::freshDir("flushfails");
    saveScore(100);
    const fs::path temp = file().string() + ".tmp";
    LocalStore store = openStore();
    store.set("finalScore", 200);
    // Done only after the store is open and holds 200, so the flush is the first step to meet the
    // failure.
    c.breakDisk(dir, temp);
    testsupport::LogCapture logs;

    EXPECT_FALSE(store.flush());

    const std::string log = logs.text();
    EXPECT_NE(log.find(temp.string()), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    EXPECT_EQ(*store.get("finalScore"), 200);  // still in memory, for a later try
    EXPECT_EQ(readJson(file())["finalScore"], 100);
    EXPECT_EQ(scoreOnReopen(), 100);
    // The check follows links, so in the full-disk case it passes only if the flush removed the
    // link to /dev/full.
    if (fs::exists(temp)) ADD_FAILURE() << "the partial temporary file was left behind";
    ::chmod(dir.c_str(), 0755);
  }
}

TEST_F(LocalStoreTest, DataDirectoryThatCannotBeMadeKeepsTheStoreInMemory) {
  // A plain file in the middle of the path stops the directory from being made even for root, so
  // no permission check is needed here.
  writeBytes(dir / "plain-file", "");
  LocalStore store = openStore(dir / "plain-file" / "saves");
  EXPECT_NE(logs.text().find("cannot create the data directory"), std::string::npos);
  store.set("finalScore", 870);
  EXPECT_EQ(*store.get("finalScore"), 870);
  EXPECT_FALSE(store.flush());
}

TEST_F(LocalStoreTest, StoreNameIsAFileNameNeverAPath) {
  // The length limit lies between 100 characters, accepted, and 101, refused. The name "settings"
  // is refused although its characters are all allowed ones.
  const std::pair<std::string, bool> names[] = {
      {"../x", false},     {"a/b", false},      {"", false},
      {".", false},        {"..", false},       {"a b", false},
      {"a.json", false},   {"settings", false}, {std::string(101, 'n'), false},
      {"ok_name-1", true}, {kName, true},       {std::string(100, 'n'), true},
  };
  for (const auto& [name, accepted] : names) {
    SCOPED_TRACE("\"" + name + "\"");
    dir = testsupport::freshDir("names");
    testsupport::LogCapture logs;
    // The data directory does not exist beforehand, so its absence later shows that a refused name
    // was turned away before anything was created.
    auto store = LocalStore::open(dir / "data", name);
    EXPECT_EQ(store.has_value(), accepted);
    EXPECT_EQ(LocalStore::validName(name), accepted);
    if (accepted) {
      EXPECT_TRUE(store->flush());
      EXPECT_TRUE(fs::exists(dir / "data" / (name + ".json")));
    } else {
      EXPECT_NE(logs.text().find("refusing the store name \"" + name + "\""), std::string::npos);
      EXPECT_FALSE(fs::exists(dir / "data"));
    }
  }
}

}  // namespace
