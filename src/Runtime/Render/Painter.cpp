/*
 * Hands the stage's own quality to the backend's renderer, then has it draw the stage.
 */
#include "Runtime/Render/Painter.hpp"

#include "Runtime/Render/Renderer.hpp"

namespace rt {

void Painter::paint(const Stage& stage, BitmapData& target, const Matrix& stageToPixels) {
  Renderer& r = renderer();
  r.quality(stage.quality());
  r.renderStage(stage, target, stageToPixels);
}

}  // namespace rt
