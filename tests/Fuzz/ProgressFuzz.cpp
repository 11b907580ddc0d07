// The saved progress as the game reads it at start-up: any bytes in the store's file. What the
// game takes from it, saves and reads back must be what it took the first time, and saving that
// again must write the same file (nothing drifts, nothing is lost from one run to the next).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzExpect.hpp"
#include "Game/GameSession.hpp"
#include "Game/ScoreSystem.hpp"
#include "Main.hpp"
#include "Runtime/Core/Log.hpp"
#include "ScratchDir.hpp"

namespace {

// What the game holds of the saved progress once it has been read.
struct Taken {
  std::vector<int> progress;
  std::optional<std::vector<double>> maxScores;
  double finalScore = 0;
  std::vector<Achievement> unlocked;
  bool operator==(const Taken&) const = default;
};

// A fresh game reads the save in `dir`, and saves it again when `save` asks.
Taken load(const std::filesystem::path& dir, bool save) {
  Main::Reset();
  ScoreSystem::ResetEverything();
  auto root = std::make_shared<Main>();
  root->DataDir = dir;
  root->LoadProgress();
  Taken t{GameSession::GameProgress, ScoreSystem::MaxScores, ScoreSystem::FinalScore(),
          ScoreSystem::UnlockedAchievements};
  if (save) {
    root->SaveProgress();
    root->WaitForSaves();  // the save is written on the game's save worker
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::log::setQuiet(true), true);
  static const ScratchDir scratch;
  (void)quiet;
  static const std::string file = Main().so_name + ".json";
  scratch.reset(file, std::string_view(reinterpret_cast<const char*>(data), size));

  const Taken first = load(scratch.path(), true);
  const std::string saved = scratch.read(file);
  const Taken second = load(scratch.path(), true);
  fuzzExpect(second == first, "the progress read back from its save differs from what was read");
  fuzzExpect(scratch.read(file) == saved, "saving the read-back progress again writes another file");
  return 0;
}
