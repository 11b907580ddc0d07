/*
 * Takes an explicit choice first, then probes the disk around the executable, afresh on each call.
 */
#include "Runtime/Core/AssetsDir.hpp"

#include <cstdlib>
#include <system_error>

namespace rt {

std::filesystem::path findAssetsDir(const std::filesystem::path& override) {
  namespace fs = std::filesystem;
  if (!override.empty()) return override;
  // Returned unchecked, like the override; a variable that is set but empty counts as unset.
  if (const char* env = std::getenv("LB_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the working directory stands in.
  const fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
  const fs::path candidates[] = {dir / "assets", dir.parent_path() / "assets",
                                 dir.parent_path() / "share" / "ladybug-bay"};
  // Passing ec makes a failed probe count as a miss instead of throwing.
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c / "fonts" / "ComicNeue-Regular.otf", ec)) return c;
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return c;
  return candidates[0];
}

}  // namespace rt
