#pragma once
// The app's drawing service: the renderer over cairo with the bundled fonts, installed once at
// start-up (it also lets the display tree capture objects into bitmaps), drawing the stage
// into frame pixels and writing PNG files.

#include <filesystem>
#include <memory>
#include <string>

#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Stage.hpp"

namespace rt {

class Renderer;

class Painter {
 public:
  explicit Painter(const std::filesystem::path& assetsDir);
  ~Painter();

  /// Draws the stage into `target` with the stage's quality.
  void paint(const Stage& stage, BitmapData& target, const Matrix& stageToPixels);
  bool writePng(const BitmapData& image, const std::string& path, std::string* error);
  [[nodiscard]] Renderer& renderer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
