#pragma once
// Where the game keeps its saves and the player's settings when `--data-dir` does not say.

#include <filesystem>

namespace rt {

/// $XDG_DATA_HOME/ladybug-bay when XDG_DATA_HOME is set to an absolute path, else
/// $HOME/.local/share/ladybug-bay, else the home directory of the user's account with the same
/// tail; with no home at all, ./ladybug-bay-data in the current directory (logged).
[[nodiscard]] std::filesystem::path defaultDataDir();

}  // namespace rt
