// The presenter in a window of SDL's dummy video driver: frames reach the window's pixels,
// and a frame equal to the one on screen is not presented again, on both ways a window can be
// drawn.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "Runtime/Backends/Desktop/WindowPresenter.hpp"
#include "Runtime/Core/Log.hpp"

using rt::BitmapData;
using rt::desktop::WindowPresenter;

namespace {

struct WindowPresenterTest : ::testing::Test {
  void SetUp() override {
    rt::log::setQuiet(true);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHints();
    unsetenv("SDL_VIDEODRIVER");
    rt::log::setQuiet(false);
  }
  SDL_Window* window = nullptr;
};

// Whether the window's surface shows `frame` (the surface way only).
bool surfaceShows(SDL_Window* window, const BitmapData& frame) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  for (int y = 0; y < frame.height(); ++y)
    if (std::memcmp(static_cast<const char*>(s->pixels) + y * s->pitch, frame.pixels() + y * frame.width(),
                    std::size_t(frame.width()) * 4) != 0)
      return false;
  return true;
}

}  // namespace

TEST_F(WindowPresenterTest, AFrameEqualToTheOneOnScreenIsNotPresentedAgain) {
  struct Way {
    const char* renderDriver;  // SDL_RENDER_DRIVER as the player may set it; null: our own choice
    bool surface;
  };
  // The dummy display has no graphics card: left to itself the presenter writes the window's
  // surface; a render driver the player names is used through a texture.
  for (const Way way : {Way{nullptr, true}, Way{"software", false}}) {
    SCOPED_TRACE(way.renderDriver ? way.renderDriver : "(none)");
    SDL_ResetHints();
    if (way.renderDriver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, way.renderDriver);
    WindowPresenter presenter(window);
    ASSERT_TRUE(presenter.ok());
    EXPECT_EQ(presenter.usesWindowSurface(), way.surface);
    int w = 0, h = 0;
    presenter.outputSize(w, h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);

    BitmapData frame(w, h, 0xFF336699u);
    EXPECT_TRUE(presenter.present(frame, false)) << "the first frame";
    EXPECT_FALSE(presenter.present(frame, false)) << "the same pixels again";
    frame.setPixel32(63, 47, 0xFFFFFFFFu);
    EXPECT_TRUE(presenter.present(frame, false)) << "one pixel changed in the last row";
    if (way.surface) {
      EXPECT_TRUE(surfaceShows(window, frame));
    }
    EXPECT_FALSE(presenter.present(frame, false));
    EXPECT_TRUE(presenter.present(frame, true)) << "the window lost its picture: sent again";
  }
}
