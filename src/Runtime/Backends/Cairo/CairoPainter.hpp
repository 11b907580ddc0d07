#pragma once
// The app's painter on every backend that draws in software: the cairo drawing stack with the
// bundled fonts, and PNG files written through cairo.

#include <filesystem>
#include <memory>
#include <string>

#include "Runtime/Render/Painter.hpp"

namespace rt::cairo {

class CairoRenderSystem;

class CairoPainter final : public Painter {
 public:
  /// Installs the cairo drawing stack with the fonts of `assetsDir`/fonts.
  explicit CairoPainter(const std::filesystem::path& assetsDir);
  ~CairoPainter() override;

  [[nodiscard]] Renderer& renderer() override;
  bool writePng(const BitmapData& image, const std::string& path, std::string* error) override;

 private:
  std::unique_ptr<CairoRenderSystem> system_;
};

/// The PainterMaker the backends hand to the app.
[[nodiscard]] std::unique_ptr<Painter> makePainter(const std::filesystem::path& assetsDir);

}  // namespace rt::cairo
