#pragma once
// Proves a level layout sound before anyone plays it: the file is a layout the game can read,
// every child is something the level places (a flower, present, net, hidden coin, teleport,
// bird, butterfly or the help card), it sits in the bay where the ladybug can get at it, no
// two things sit on each other, teleports have a partner, boss names say what they mean, and
// there is at least one flower to finish the level with. The layout is read through the game's
// own symbol library and class registry, so it is checked as the level will build it.
//
//   LevelChecker checker("build/assets/symbols");
//   for (const std::string& fault : checker.Check("assets/levels/Level7.json").lines) puts(fault.c_str());
//
// Each fault reads "FILE: child I (SYMBOL 'name'): reason", or "FILE: reason" for the whole
// layout; an empty list means the layout passes.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class LevelChecker {
 public:
  /// The game's art is read from `symbolsDir` for every layout checked; throws
  /// std::runtime_error when it cannot be loaded.
  explicit LevelChecker(std::filesystem::path symbolsDir);

  /// At most this many faults are listed for one file, then a line with how many more.
  static constexpr std::size_t kMaxFaultsPerFile = 20;

  /// What a check of one file found: the lines to show and how many faults there were (the
  /// line that stands for those past the cap is not one of them).
  struct Report {
    std::vector<std::string> lines;
    std::size_t faults = 0;
  };
  /// The faults of the layout file `file` (named after its layout: Level7.json holds "Level7").
  [[nodiscard]] Report Check(const std::filesystem::path& file) const;
  /// The faults of layout text; `file` names it in the messages and gives the layout's name.
  [[nodiscard]] std::vector<std::string> CheckText(std::string_view text, const std::string& file) const;
  /// The faults of a folder of layouts as a whole: a level of the game without its layout.
  [[nodiscard]] static std::vector<std::string> CheckSet(const std::filesystem::path& levelsDir);

  // ---- the bay, in scene units (y down)
  static constexpr double Left = 0, Right = 800;  ///< the side walls
  static constexpr double Top = -1000;            ///< the top of the sky the camera can show
  /// Nothing is placed lower: below it stand the boat and the hero on the water.
  static constexpr double Lowest = 430;
  /// How deep into a thing the ladybug's centre must be able to get for it to count as reached.
  static constexpr double ReachDepth = 10;

  /// The highest point (smallest y) a ladybug thrown straight up from the boat reaches, as the
  /// game's frames move it.
  [[nodiscard]] static double ThrowTop();

 private:
  std::filesystem::path symbolsDir_;
};
