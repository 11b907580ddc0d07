#pragma once
// The desktop's drawing stack in one piece, made once at start-up: the bundled fonts, the cairo
// canvas factory, the renderer and the text measurer from the real font. While it exists, text
// fields lay out with the font's metrics and BitmapData::draw captures through the renderer.
//
//   auto drawing = rt::cairo::install();          // assets found next to the program
//   drawing->renderer().renderStage(stage, frame, toPixels);

#include <filesystem>
#include <memory>

#include "Runtime/Render/Canvas.hpp"
#include "Runtime/Render/Renderer.hpp"

namespace rt::cairo {

class FontSet;
class CairoCanvasFactory;
class CairoTextMeasurer;

class CairoRenderSystem {
 public:
  /// Loads the fonts from `assetsDir`/fonts (empty: findAssetsDir()), installs the text measurer
  /// and the BitmapData draw handler. One at a time; the destructor uninstalls both.
  explicit CairoRenderSystem(const std::filesystem::path& assetsDir = {});
  ~CairoRenderSystem();
  CairoRenderSystem(const CairoRenderSystem&) = delete;
  CairoRenderSystem& operator=(const CairoRenderSystem&) = delete;

  [[nodiscard]] Renderer& renderer() { return *renderer_; }
  [[nodiscard]] CanvasFactory& canvases();
  [[nodiscard]] const TextMeasurer& measurer() const;
  [[nodiscard]] const std::filesystem::path& assetsDir() const { return assetsDir_; }
  /// False when the bundled font files were missing (text then uses a default face).
  [[nodiscard]] bool fontsLoaded() const;

 private:
  std::filesystem::path assetsDir_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<CairoCanvasFactory> factory_;
  std::unique_ptr<CairoTextMeasurer> measurer_;
  std::unique_ptr<Renderer> renderer_;
};

/// The entry point the program calls at start-up.
[[nodiscard]] std::unique_ptr<CairoRenderSystem> install(const std::filesystem::path& assetsDir = {});

}  // namespace rt::cairo
