#include "Runtime/Backends/Desktop/WindowPresenter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Runtime/Backends/Desktop/WindowManager.hpp"
#include "Runtime/Core/Log.hpp"

namespace rt::desktop {
namespace {

// The band of rows [first, last) that changed; empty when first == last.
struct Rows {
  int first = 0;
  int last = 0;
};

// Copies into `dst` (rows `pitch` bytes apart, at most width x height pixels) the rows of
// `frame` that differ from what `dst` holds, and tells which band that was. Comparing first
// costs a read of the frame; an unchanged frame then costs nothing more.
Rows copyChangedRows(const BitmapData& frame, void* dst, int pitch, int width, int height) {
  const int h = std::min(frame.height(), height);
  const std::size_t rowBytes = std::size_t(std::min(frame.width(), width)) * 4;
  Rows changed{h, 0};
  for (int y = 0; y < h; ++y) {
    const void* from = frame.pixels() + std::ptrdiff_t(y) * frame.width();
    void* to = static_cast<char*>(dst) + std::ptrdiff_t(y) * pitch;
    if (std::memcmp(from, to, rowBytes) == 0) continue;
    std::memcpy(to, from, rowBytes);
    changed.first = std::min(changed.first, y);
    changed.last = y + 1;
  }
  if (changed.last == 0) changed.first = 0;
  return changed;
}

// GL drawn by the processor: Mesa's software rasterisers name themselves so.
bool rendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  log::info("window: GL renderer {}", name);
  for (const char* software : {"llvmpipe", "softpipe", "Software", "swrast"})
    if (std::strstr(name, software)) return true;
  return false;
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window) {
  // A render driver the player named (SDL_RENDER_DRIVER) is used as asked.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool card = chosen || (std::filesystem::exists("/dev/dri") && displayHasDirectRendering(window));
  if (card) {
    renderer_ = SDL_CreateRenderer(window, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
    if (renderer_ && !chosen && rendersInSoftware(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (renderer_) {
    log::info("window: frames drawn through a texture");
    return;
  }
  // SDL would otherwise back the window's surface with a GL texture of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) {
    log::error("cannot draw into the window: {}", SDL_GetError());
    return;
  }
  surfaceWay_ = true;
  log::info("window: frames written to the window's surface (GL would be drawn in software)");
}

WindowPresenter::~WindowPresenter() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void WindowPresenter::outputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_)
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  else if (SDL_Surface* s = SDL_GetWindowSurface(window_))
    width = s->w, height = s->h;
  width = std::max(width, 1);
  height = std::max(height, 1);
}

bool WindowPresenter::present(const BitmapData& frame, bool again) {
  return surfaceWay_ ? presentToSurface(frame, again) : presentToTexture(frame, again);
}

bool WindowPresenter::presentToSurface(const BitmapData& frame, bool again) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);  // made anew by SDL after a resize
  if (!s) return false;
  const Uint32 format = s->format->format;
  Rows rows{0, s->h};
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    // The frame is opaque ARGB: the same bytes in either layout.
    const Rows changed = copyChangedRows(frame, s->pixels, s->pitch, s->w, s->h);
    if (!again) rows = changed;
  } else {
    // A display of another depth: converted whole, every frame.
    SDL_ConvertPixels(std::min(frame.width(), s->w), std::min(frame.height(), s->h), SDL_PIXELFORMAT_ARGB8888,
                      frame.pixels(), frame.width() * 4, format, s->pixels, s->pitch);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (rows.first >= rows.last) return false;
  const SDL_Rect band{0, rows.first, s->w, rows.last - rows.first};
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  return true;
}

bool WindowPresenter::presentToTexture(const BitmapData& frame, bool again) {
  if (!texture_ || shown_.width() != frame.width() || shown_.height() != frame.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                 frame.height());
    if (!texture_) return false;
    shown_.resize(frame.width(), frame.height());
    again = true;
  }
  const Rows changed = copyChangedRows(frame, shown_.pixels(), shown_.width() * 4, shown_.width(), shown_.height());
  const Rows rows = again ? Rows{0, frame.height()} : changed;
  if (rows.first >= rows.last) return false;
  const SDL_Rect band{0, rows.first, frame.width(), rows.last - rows.first};
  SDL_UpdateTexture(texture_, &band, frame.pixels() + std::ptrdiff_t(rows.first) * frame.width(), frame.width() * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace rt::desktop
