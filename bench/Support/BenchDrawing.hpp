#pragma once

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"

namespace benchsupport {

/// The game's drawing (canvases, renderer and fonts over the built assets), installed on first
/// use and kept for the whole run, so every benchmark draws text with the real font.
rt::cairo::CairoRenderSystem& drawing();

}  // namespace benchsupport
