#pragma once
// How finished frames reach the window. With a graphics card they go into a streaming texture
// that the card draws. Where OpenGL would be drawn in software (a virtual X server, a machine
// without a graphics card, a GL driver that calls itself llvmpipe, softpipe or "Software") they
// are written straight into the window's own surface: a copy instead of a software GL
// pipeline, its threads and the tens of MiB of its shader compiler.
//
// Either way a frame whose pixels equal those on screen is not presented again, and of a
// changed frame only the band of rows that changed is sent.

#include <string>

#include "Runtime/Display/BitmapData.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rt::desktop {

class WindowPresenter {
 public:
  /// Picks the way for `window`; `ok()` tells whether there is one.
  explicit WindowPresenter(SDL_Window* window);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  /// False (and logged) when the window cannot be drawn into at all.
  [[nodiscard]] bool ok() const { return renderer_ != nullptr || surfaceWay_; }
  /// True on the window-surface way (software GL avoided), false on the texture way.
  [[nodiscard]] bool usesWindowSurface() const { return surfaceWay_; }

  /// The size in pixels that frames should have now (it follows the window).
  void outputSize(int& width, int& height) const;
  /// Puts `frame` on screen unless it equals the frame already there; `again` sends it whole
  /// even so (the window was exposed or restored). Returns whether anything was presented.
  bool present(const BitmapData& frame, bool again);

 private:
  bool presentToSurface(const BitmapData& frame, bool again);
  bool presentToTexture(const BitmapData& frame, bool again);

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool surfaceWay_ = false;
  BitmapData shown_;  // the texture way: what the texture holds, to tell a changed frame
};

}  // namespace rt::desktop
