/*
 * A function-local static holds the installed Cairo system, so later calls share it.
 */
#include "Support/BenchDrawing.hpp"

#include <filesystem>

namespace benchsupport {

rt::cairo::CairoRenderSystem& drawing() {
  static auto d = rt::cairo::install(std::filesystem::path(LB_BUILD_DIR) / "assets");
  return *d;
}

}  // namespace benchsupport
