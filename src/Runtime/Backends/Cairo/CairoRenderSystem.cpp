/*
 * Builds the fonts, canvas factory, text measurer and renderer, then hooks the measurer and
 * renderer into static entry points. The factory and measurer refer to the fonts and the renderer
 * to the factory, so the order in which the members are declared matters for both construction and
 * destruction.
 */
#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"

#include "Runtime/Backends/Cairo/CairoCanvas.hpp"
#include "Runtime/Backends/Cairo/CairoTextMeasurer.hpp"
#include "Runtime/Backends/Cairo/FontSet.hpp"
#include "Runtime/Core/AssetsDir.hpp"

namespace rt::cairo {

CairoRenderSystem::CairoRenderSystem(const std::filesystem::path& assetsDir)
    : assetsDir_(findAssetsDir(assetsDir)),
      fonts_(std::make_unique<FontSet>(assetsDir_ / "fonts")),
      factory_(std::make_unique<CairoCanvasFactory>(*fonts_)),
      measurer_(std::make_unique<CairoTextMeasurer>(*fonts_)),
      renderer_(std::make_unique<Renderer>(*factory_)) {
  TextMeasurer::install(measurer_.get());
  BitmapData::setDrawHandler([r = renderer_.get()](BitmapData& target, const DisplayObject& source, const Matrix& m) {
    r->renderObject(source, target, m);
  });
}

CairoRenderSystem::~CairoRenderSystem() {
  // Both hooks go first, because they point at members that are destroyed once this body ends.
  BitmapData::setDrawHandler({});
  TextMeasurer::install(nullptr);
}

CanvasFactory& CairoRenderSystem::canvases() { return *factory_; }
const TextMeasurer& CairoRenderSystem::measurer() const { return *measurer_; }
bool CairoRenderSystem::fontsLoaded() const { return fonts_->loaded(); }

std::unique_ptr<CairoRenderSystem> install(const std::filesystem::path& assetsDir) {
  return std::make_unique<CairoRenderSystem>(assetsDir);
}

}  // namespace rt::cairo
