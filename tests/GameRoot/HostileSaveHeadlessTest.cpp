// Saves and settings a player should never have, through the real program and a real data
// directory: each run must start, keep every good part of what was saved, and lose nothing the
// next save writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::readJson;

namespace {

// The save's file name in the data directory. The cases add ".bak", ".tmp" or "/x" to it, and the
// checks build their paths from it too, so what is planted and what is looked for cannot drift
// apart.
const char* const kSave = "quinterra2_custom_editon.json";

// Opens `depth` brackets and closes as many: deepList(3) is "[[[]]]". The text is well-formed JSON
// at any depth above 0, so only its nesting can make a reader refuse it.
std::string deepList(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Reads the file's bytes unchanged. A missing file gives an empty string, so a comparison with
// "kept" fails instead of throwing.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Looks only at the directory's own entries. rfind with position 0 can match nowhere but at the
// start, which makes it a prefix test; whatever follows ".corrupt-" in the name is left open.
bool anySetAside(const fs::path& dir, const std::string& file) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(file + ".corrupt-", 0) == 0) return true;
  return false;
}

// One run of the program: what lies in the data directory before it, the arguments it gets on top
// of the common ones, and what must hold afterwards.
struct Case {
  const char* name;
  // A name may contain a slash: "a.tmp/x" makes "a.tmp" a directory holding the file "x".
  std::map<std::string, std::string> files;  // in the data directory, by name
  std::vector<std::string> extraArgs;
  // The state dump, the data directory after the run, and the program's output.
  std::function<void(const json&, const fs::path&, const std::string&)> check;
};

}  // namespace

// Every run goes past the menu's welcome (2 s), so the game saves "Started the Game" once.
TEST(HostileSaveHeadlessTest, EachHostileSaveStartsTheGameAndKeepsWhatIsGood) {
  // The files are raw text rather than json values, because several of them hold what the game
  // itself would not write.
  const Case cases[] = {
      {"a save nested 150,000 deep uses the backup",
       {{kSave, deepList(150000)}, {std::string(kSave) + ".bak", R"({"progress": [0, 1, 2], "finalScore": 44})"}},
       {},
       [](const json& s, const fs::path& data, const std::string& out) {
         EXPECT_EQ(s["progress"], json::array({0, 1, 2}));
         EXPECT_EQ(s["finalScore"], 44);
         EXPECT_TRUE(anySetAside(data, kSave)) << out;
         EXPECT_NE(out.find("nested more than"), std::string::npos) << out;
         // The main file was the unusable one, so finding the backup's list in it shows that the
         // run's own save wrote the recovered progress back.
         EXPECT_EQ(readJson(data / kSave)["progress"], json::array({0, 1, 2}));
       }},
      {"settings nested 150,000 deep are set aside",
       {{"settings.json", "{\"muted\": " + deepList(150000) + "}"}},
       {},
       [](const json& s, const fs::path& data, const std::string& out) {
         EXPECT_EQ(s["muted"], false);
         EXPECT_TRUE(anySetAside(data, "settings.json")) << out;
       }},
      {"one bad level number drops only itself",
       {{kSave, R"({"progress": [0, 1, "two", 2, 99, -1, 3.5, 3]})"}},
       {},
       [](const json& s, const fs::path& data, const std::string& out) {
         // Dropped are the text "two", 99 as past the last level, the negative -1 and the
         // fractional 3.5. The others keep their order.
         EXPECT_EQ(s["progress"], json::array({0, 1, 2, 3}));
         EXPECT_EQ(readJson(data / kSave)["progress"], json::array({0, 1, 2, 3})) << "the save keeps every level";
         EXPECT_NE(out.find("\"two\""), std::string::npos) << out;
       }},
      {"a best-score list of the wrong length keeps its good scores",
       {{kSave, R"({"maxScores": [120, -5, 340, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   20, 21, 22, 23, 24, 25, 26, 27, 28, 29], "progress": [0, 1]})"}},
       {},
       [](const json& s, const fs::path& data, const std::string&) {
         // The stored list has 32 entries. The first 30 count, so 28 and 29 fall off the end, and
         // -5 becomes 0 in its own place: removing it would move 340 from the third level to the
         // second.
         json want = json::array({120, 0,  340, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                  13,  14, 15,  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
         EXPECT_EQ(s["maxScores"], want);
         EXPECT_EQ(readJson(data / kSave)["maxScores"], want);
       }},
      {"a total of 9.3e18 is saved as itself, never negative",
       {{kSave, R"({"finalScore": 9.3e18})"}},
       {},
       [](const json& s, const fs::path& data, const std::string&) {
         // 9.3e18 is above the largest signed 64-bit integer, about 9.22e18, so a save that went
         // through such an integer could not give it back.
         EXPECT_EQ(s["finalScore"].get<double>(), 9.3e18);
         EXPECT_EQ(readJson(data / kSave)["finalScore"].get<double>(), 9.3e18);
       }},
      {"a total of 2^53 stays exact",
       {{kSave, R"({"finalScore": 9007199254740992})"}},
       {},
       [](const json&, const fs::path& data, const std::string&) {
         // Up to 2^53 a double holds every whole number exactly, so this total must come back with
         // each digit unchanged.
         EXPECT_EQ(readJson(data / kSave)["finalScore"], json(std::int64_t{9007199254740992}));
       }},
      {"--unlock-all opens every level but saves the player's own",
       {{kSave, R"({"progress": [0, 1]})"}},
       {"--unlock-all"},
       [](const json& s, const fs::path& data, const std::string&) {
         EXPECT_EQ(s["progress"].size(), 30u);
         const json saved = readJson(data / kSave);
         EXPECT_EQ(saved["progress"], json::array({0, 1}));
         // The planted save had no achievements. One here proves the file was rewritten, so the
         // short list above is not just the untouched input.
         EXPECT_EQ(saved["achievements"].size(), 1u) << "the run's save went through";
       }},
      {"a directory at the temporary and backup names",
       {{kSave, R"({"progress": [0, 1]})"},
        {std::string(kSave) + ".tmp/x", "kept"},
        {std::string(kSave) + ".bak/x", "kept"}},
       {},
       [](const json&, const fs::path& data, const std::string& out) {
         // The welcome's achievement reached the save although directories stood at both names the
         // save needs.
         EXPECT_EQ(readJson(data / kSave)["achievements"].size(), 1u) << out;
         // The earlier save took the backup's name, where the directory had been.
         EXPECT_EQ(readJson(data / (std::string(kSave) + ".bak"))["progress"], json::array({0, 1}));
         // The directory in the way of the temporary file is moved aside under a new name with its
         // content intact, not deleted.
         EXPECT_EQ(slurp(data / (std::string(kSave) + ".tmp.stray") / "x"), "kept");
       }},
      {"a save that cannot be read is left as it is",
       {{std::string(kSave) + "/x", "kept"}},  // a directory where the save is: reading it fails
       {},
       [](const json& s, const fs::path& data, const std::string& out) {
         // The achievement counts in memory even though it cannot be written.
         EXPECT_EQ(s["achievements"].size(), 1u) << "the game plays on";
         EXPECT_TRUE(fs::is_directory(data / kSave));
         EXPECT_EQ(slurp(data / kSave / "x"), "kept");
         EXPECT_FALSE(anySetAside(data, kSave));
         EXPECT_NE(out.find("nothing will be saved over it"), std::string::npos) << out;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses the same directory name, so it must come back empty: a ".corrupt-" file left
    // from an earlier case would spoil the anySetAside checks.
    const fs::path dir = testsupport::freshDir("hostile-save");
    const fs::path data = dir / "data";
    for (const auto& [name, bytes] : c.files) {
      // For a plain name this creates the data directory itself, for a name with a slash the
      // directory that stands in the save's way.
      fs::create_directories((data / name).parent_path());
      // The temporary stream closes at the end of the statement, so the bytes are in the file
      // before the program starts.
      std::ofstream(data / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> args = {"--headless", "--seed",       "5",     "--data-dir", "data", "--until",
                                     "3000",       "--dump-state", "s.json"};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    const auto r = testsupport::runProgram(testsupport::gameProgram(), args, dir.string());
    // A failed start ends the whole test, not just this case, since there may be no state dump to
    // check.
    ASSERT_EQ(r.status, 0) << r.output;
    c.check(readJson(dir / "s.json"), data, r.output);
  }
}
