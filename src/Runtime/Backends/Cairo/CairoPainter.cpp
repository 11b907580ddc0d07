/*
 * Forwards the app's painter interface to a cairo drawing system that it creates, owns and tears
 * down with itself.
 */
#include "Runtime/Backends/Cairo/CairoPainter.hpp"

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"

namespace rt::cairo {

CairoPainter::CairoPainter(const std::filesystem::path& assetsDir) : system_(install(assetsDir)) {}

CairoPainter::~CairoPainter() = default;

Renderer& CairoPainter::renderer() { return system_->renderer(); }

bool CairoPainter::writePng(const BitmapData& image, const std::string& path, std::string* error) {
  // The qualified name picks the free function; without it the call would find this member again
  // and recurse.
  return cairo::writePng(image, path, error);
}

std::unique_ptr<Painter> makePainter(const std::filesystem::path& assetsDir) {
  return std::make_unique<CairoPainter>(assetsDir);
}

}  // namespace rt::cairo
