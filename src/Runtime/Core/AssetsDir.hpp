#pragma once
// Where the game's assets (fonts, symbols, levels, sounds) are found at run time: never a path
// of the machine that built the program, always one next to the program or given by the user.

#include <filesystem>

namespace rt {

/// The assets folder: `override` if given, else $LB_ASSETS_DIR, else the first of
/// <program dir>/assets, <program dir>/../assets and <program dir>/../share/ladybug-bay that
/// holds the bundled font (the program dir read from /proc/self/exe). Falls back to the first
/// candidate that exists, then to <program dir>/assets.
[[nodiscard]] std::filesystem::path findAssetsDir(const std::filesystem::path& override = {});

}  // namespace rt
