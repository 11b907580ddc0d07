// Particle skins through the real renderer: each frame of the art is drawn once into a shared
// bitmap, and any number of particles wearing it are blitted from it, never rasterised again.

#include <gtest/gtest.h>

#include "Engine/Particles/ParticleFixture.hpp"
#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Support/TestPaths.hpp"

namespace {

using particletest::ParticleScene;

struct SkinRender : ParticleScene {
  std::unique_ptr<rt::cairo::CairoRenderSystem> drawing = rt::cairo::install(testsupport::buildDir() / "assets");
  rt::BitmapData frame{800, 600};

  void render() { drawing->renderer().renderStage(*vt.stage, frame, {}); }
  /// Pixels of the frame that are not the white background.
  long painted(int x0, int y0, int x1, int y1) const {
    long n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += frame.getPixel32(x, y) != 0xFFFFFFFFu;
    return n;
  }
};

TEST_F(SkinRender, EachFrameOfTheArtIsDrawnOnceAtTwiceItsSizeAndAtHalvesOfThat) {
  const auto& art = registry.Skins.Get("Dot");
  ASSERT_EQ(art->sizes.size(), 4u);
  const double scales[] = {2, 1, 0.5, 0.25};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(scales[i]);
    const ParticleSkin::Size& size = art->sizes[i];
    EXPECT_EQ(size.scale, scales[i]);
    ASSERT_EQ(size.frames.size(), 3u);
    const ParticleSkin::Frame& big = size.frames[2];  // a circle of radius 8
    EXPECT_NEAR(big.pixels->width(), 16 * scales[i] + 2, 2);
    EXPECT_NEAR(big.x, -8, 4 / scales[i]);
    const std::uint32_t centre = big.pixels->getPixel32(big.pixels->width() / 2, big.pixels->height() / 2);
    EXPECT_EQ(centre >> 24, 255u);
  }
  EXPECT_EQ(&registry.Skins.Get("Dot"), &art);
}

TEST_F(SkinRender, AThousandParticlesOfOneSkinAreBlittedWithoutANewRaster) {
  auto t = dot(100000);
  t->SpawnSize = 1;
  t->MaxSize = 2;
  auto s = pointSystem(0, 1, {400, 300}, t);
  s->EmitterStrength = 1000;
  s->Start();
  wait(31);  // born and placed by a first tick
  drawing->renderer().cache().clear();
  drawing->renderer().cache().resetStats();
  render();
  EXPECT_EQ(drawing->renderer().cache().stats().rasterisations, 0u);
  EXPECT_EQ(drawing->renderer().cache().stats().entries, 0u);
  // All born at (400, 300) and moved (-1, -1): one dot's disc of radius 5 about (399, 299).
  EXPECT_GT(painted(392, 292, 406, 306), 70);
  EXPECT_EQ(painted(406, 306, 430, 330), 0);
  EXPECT_EQ(painted(0, 0, 390, 290), 0);
  const std::uint32_t middle = frame.getPixel32(399, 299);
  EXPECT_GT((middle >> 16) & 255, 200u);  // the art's coral
}

}  // namespace
