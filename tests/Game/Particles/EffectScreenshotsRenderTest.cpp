// Pictures of the effects through the real renderer, over a sky and the level's two water
// strips: a big water splash, a flower burst and the last level's fireworks at their busiest.
// Each is written to the build tree (particles-*.png) for looking at; the checks make sure each
// picture shows its effect where it should be and that particles never add rasters.

#include <gtest/gtest.h>

#include <memory>

#include "Engine/Simulations/Water/Water2D.hpp"
#include "Game/Particles/EffectsFixture.hpp"
#include "Game/Particles/Fireworks.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/Particles/Splash.hpp"
#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"

namespace {

struct Pictures : effectstest::EffectsScene {
  std::unique_ptr<rt::cairo::CairoRenderSystem> drawing = rt::cairo::install(testsupport::buildDir() / "assets");
  rt::BitmapData shot{800, 600};
  rt::BitmapData bare{800, 600};

  void SetUp() override {
    EffectsScene::SetUp();
    vt.stage->quality(rt::Quality::Medium);  // as the game plays
    auto sky = std::make_shared<rt::Sprite>();
    rt::Paint p;
    p.kind = rt::Paint::Kind::Linear;
    p.y1 = 520;
    p.stops = {{0, 0x5FB8EC}, {1, 0xD6F0FB}};
    sky->graphics().beginPaintFill(p);
    sky->graphics().drawRect(0, 0, 800, 600);
    sky->graphics().endFill();
    root->addChildAt(sky, 0);
    strip(505, 0x2DCAF3, 2);
    strip(530, 0x24A2C2, 6);
  }
  void strip(double y, rt::Rgb colour, int depth) {
    auto w = std::make_shared<Water2D>();
    w->Init(41, 20, 90, 10, 5, colour, 150);
    cam->Add(w, "Back");
    w->LayerDepth(depth);
    w->Pos = {0, y};
    w->CreateSamples();
  }
  void render(rt::BitmapData& into) { drawing->renderer().renderStage(*vt.stage, into, {}); }
  void save(const char* name) {
    std::string error;
    EXPECT_TRUE(rt::cairo::writePng(shot, (testsupport::buildDir() / name).string(), &error)) << error;
  }
  /// Pixels that differ from the picture without the effect, inside the rectangle.
  long changed(int x0, int y0, int x1, int y1) const {
    long n = 0;
    for (int y = std::max(0, y0); y < std::min(600, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(800, x1); ++x) n += shot.getPixel32(x, y) != bare.getPixel32(x, y);
    return n;
  }
};

TEST_F(Pictures, ABigSplashRisesFromTheWaterLine) {
  frame();
  render(bare);
  auto boat = add({400, 480}, "Back");
  Splash::At<SplashBig>(*boat, {400, 540});
  frames(14);  // 350 ms: the crown near its top
  render(shot);
  save("particles-water-splash.png");
  EXPECT_GT(changed(330, 420, 470, 560), 3000);
  EXPECT_EQ(changed(0, 0, 800, 300), 0);
  EXPECT_EQ(changed(0, 300, 300, 495), 0);  // the water itself moves a little
  EXPECT_EQ(changed(500, 300, 800, 495), 0);
}

TEST_F(Pictures, AFlowerBurstBlossomsAroundItsPoint) {
  frame();
  render(bare);
  auto anchor = add({400, 250}, "default");
  FlowerExplosion(anchor).Start(false);
  frames(8);  // 200 ms: flung out and still bright
  render(shot);
  save("particles-flower-burst.png");
  EXPECT_GT(changed(330, 180, 470, 320), 200);
  EXPECT_EQ(changed(0, 0, 800, 100), 0);
  EXPECT_EQ(changed(0, 400, 800, 495), 0);
}

TEST_F(Pictures, TheFinaleAtItsBusiestFillsTheSkyWithoutOneNewRaster) {
  frame();
  // The water holds still while the camera is paused; particles go on, on their own timers.
  cam->TogglePause();
  render(bare);
  rt::random::seed(30);
  Fireworks show(*cam);
  show.Start(nullptr);
  // Find the busiest moment of the show, then run it again to that moment and take it.
  std::size_t peak = 0;
  int peakFrame = 0;
  for (int f = 1; show.Running() && f < 2000; ++f) {
    frame();
    std::size_t live = 0;
    for (const auto& s : registry.Systems()) live += s->m_ActiveParts.size();
    if (live > peak) {
      peak = live;
      peakFrame = f;
    }
  }
  ASSERT_GT(peak, 100u);
  show.Stop();
  registry.Clear();
  wait(1000);
  rt::random::seed(30);
  Fireworks again(*cam);
  again.Start(nullptr);
  frames(peakFrame - 1);
  render(shot);  // every skin drawn once by now
  drawing->renderer().cache().resetStats();
  frame();
  render(shot);
  save("particles-finale-peak.png");
  EXPECT_EQ(drawing->renderer().cache().stats().rasterisations, 0u);
  std::size_t live = 0;
  for (const auto& s : registry.Systems()) live += s->m_ActiveParts.size();
  EXPECT_EQ(live, peak);
  EXPECT_GT(changed(0, 0, 800, 600), 5000);
}

}  // namespace
