// The app as the engine and the game see it: the services it hands over, live as the window
// changes, over the painter the backend gave it.

#include <gtest/gtest.h>

#include "Runtime/App/App.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Support/TestPaths.hpp"

namespace {

rt::Options headless(const std::string& name, bool stretch = false) {
  rt::Options o;
  o.headless = true;
  o.stretch = stretch;
  o.dataDir = testsupport::freshDir(name).string();
  return o;
}

TEST(App, HandsOverItsOwnMixerSoundsSymbolsAndSettings) {
  rt::clock::useVirtual(0);
  rt::App app(headless("app-services"), rt::cairo::makePainter);
  const rt::RuntimeServices s = app.services();
  EXPECT_EQ(s.mixer, &app.mixer());
  EXPECT_EQ(s.sounds, &app.sounds());
  EXPECT_EQ(s.symbols, &app.symbols());
  EXPECT_EQ(s.settings, &app.settings());
  EXPECT_TRUE(s.symbols->has("LadyBug"));  // the library the app loaded, not an empty one
  rt::clock::useReal();
}

TEST(App, PixelScaleFollowsTheWindowAfterTheHandOver) {
  struct Case {
    bool stretch;
    int width, height;
    double pixelsPerUnit;  // the larger axis under the fit
  };
  const Case cases[] = {
      {false, 800, 600, 1},   {false, 1600, 1200, 2}, {false, 1600, 600, 1},  // bars left and right
      {false, 400, 300, 0.5}, {true, 1600, 600, 2},   {true, 800, 1200, 2},   // stretched: the larger axis
  };
  rt::clock::useVirtual(0);
  for (const Case& c : cases) {
    rt::App app(headless("app-pixel-scale", c.stretch), rt::cairo::makePainter);
    const rt::RuntimeServices s = app.services();  // handed over before the window is known
    app.setPixelSize(c.width, c.height);
    EXPECT_DOUBLE_EQ(s.pixelsPerUnit(), c.pixelsPerUnit)
        << c.width << " x " << c.height << (c.stretch ? " stretched" : "");
  }
  rt::clock::useReal();
}

}  // namespace
