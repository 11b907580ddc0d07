/*
 * Passes stage drawing and PNG writing on to the cairo render system that the constructor installs
 * and Impl owns for the Painter's lifetime.
 */
#include "Runtime/App/Painter.hpp"

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"

namespace rt {

struct Painter::Impl {
  std::unique_ptr<cairo::CairoRenderSystem> system;
};

Painter::Painter(const std::filesystem::path& assetsDir) : impl_(std::make_unique<Impl>()) {
  impl_->system = cairo::install(assetsDir);
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Painter::~Painter() = default;

void Painter::paint(const Stage& stage, BitmapData& target, const Matrix& stageToPixels) {
  Renderer& r = impl_->system->renderer();
  r.quality(stage.quality());
  r.renderStage(stage, target, stageToPixels);
}

bool Painter::writePng(const BitmapData& image, const std::string& path, std::string* error) {
  return cairo::writePng(image, path, error);
}

Renderer& Painter::renderer() { return impl_->system->renderer(); }

}  // namespace rt
