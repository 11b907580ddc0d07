#pragma once
// What the app draws with: the renderer a backend builds over its canvases and fonts, and how
// that backend writes a picture to a PNG file. The backend makes one at start-up and hands it
// to the app (App's constructor asks for a PainterMaker), so the app never knows which canvas
// draws; while the painter exists the display tree can capture objects into bitmaps.
//
//   rt::App app(options, rt::cairo::makePainter);

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Stage.hpp"

namespace rt {

class Renderer;

class Painter {
 public:
  virtual ~Painter() = default;

  /// The renderer over the backend's canvases (the stage's bars colour is set on it).
  [[nodiscard]] virtual Renderer& renderer() = 0;
  /// Writes `image` as a PNG file; false, with the reason in `error`, when it cannot.
  virtual bool writePng(const BitmapData& image, const std::string& path, std::string* error) = 0;

  /// Draws the stage into `target` with the stage's quality.
  void paint(const Stage& stage, BitmapData& target, const Matrix& stageToPixels);
};

/// How a backend makes its painter once the app knows where the assets (and their fonts) are.
using PainterMaker = std::function<std::unique_ptr<Painter>(const std::filesystem::path& assetsDir)>;

}  // namespace rt
