// The backdrop: the sky fixed on the screen, the shore that scrolls, and the band of clouds
// that drift right on the frame time and come back in from the left.

#include <gtest/gtest.h>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Game/Decors/Clouds.hpp"
#include "Game/Decors/Land.hpp"
#include "Game/Decors/Sky.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

// The fixture adds a camera layer named "Back", which the tests put their decors on by name. The
// random seed is fixed for each test, so a band of clouds built there comes out the same on every
// run.
struct Decors : enginetest::Scene {
  void SetUp() override {
    Scene::SetUp();
    cam->AddLayer(LayerDescriptor{.name = "Back"});
    HelpersUtils::resetInstance();
    rt::random::seed(5);
  }
};

// Three symbols of different widths (100, 140 and 180), so that lining the clouds up by width
// gives uneven steps that a fixed spacing could not match.
constexpr const char* CloudArt = R"({"symbols": {
    "Cloud_01": {"content": [{"ellipse": [0, 0, 100, 40], "fill": "#ffffff"}]},
    "Cloud_02": {"content": [{"ellipse": [0, 0, 140, 50], "fill": "#ffffff"}]},
    "Cloud_03": {"content": [{"ellipse": [0, 0, 180, 60], "fill": "#ffffff"}]}}})";

TEST_F(Decors, TheSkyStaysOnTheScreenWhileTheShoreScrolls) {
  auto sky = std::make_shared<Sky>();
  sky->graphics().beginFill(0x88CCFF);
  sky->graphics().drawRect(0, 0, 800, 600);
  sky->graphics().endFill();
  auto land = std::make_shared<Land>();
  land->graphics().beginFill(0xCC9955);
  land->graphics().drawRect(0, 0, 200, 100);
  land->graphics().endFill();
  land->Pos = {0, 400};
  cam->Add(sky, "Back");
  cam->Add(land, "Back");
  frame();
  EXPECT_TRUE(sky->PosLock && sky->RotLock && sky->ScaleLock);
  EXPECT_FALSE(land->PosLock);
  EXPECT_TRUE(land->RotLock && land->ScaleLock);
  frame();
  EXPECT_TRUE(sky->isPaused);  // frozen after its first update
  const double skyY = sky->y(), landY = land->y();
  // Moving the camera up by 300 must push the shore down the screen by the same 300, while the
  // paused sky keeps its y.
  cam->Pos = {0, -300};
  frames(2);
  EXPECT_DOUBLE_EQ(sky->y(), skyY);
  EXPECT_DOUBLE_EQ(land->y(), landY + 300);
}

TEST_F(Decors, CloudsLineUpFromTheLeftDriftOnTheFrameTimeAndComeBackInFromTheLeft) {
  rt::SymbolLibrary clouds;
  clouds.loadText(CloudArt, "clouds.json");
  auto band = std::make_shared<Clouds>(clouds);
  ASSERT_EQ(band->clouds.size(), 4U);
  double x = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& c = band->clouds[i];
    // The width is added before the check: a cloud's x is the sum of the widths up to and
    // including its own. The first cloud therefore stands at its own scaled width, not at 0.
    x += c.clip->width();
    EXPECT_DOUBLE_EQ(c.clip->x(), x) << "cloud " << i;
    EXPECT_GE(c.speedMod, 0.1);
    EXPECT_LT(c.speedMod, 1.1);
    EXPECT_LE(c.clip->scaleX(), 1);
    EXPECT_GE(c.clip->scaleX(), 0.5);
    EXPECT_GE(c.clip->y(), -30);
    EXPECT_LT(c.clip->y(), 20);
    EXPECT_GE(c.clip->alpha(), 0.2);
  }
  // Drift: 0.06 x step x speedMod, not slowed by the level's time scale.
  EngineSettings::SpeedFactor = 0.01;
  cam->Add(band, "Back");
  const double before = band->clouds[0].clip->x();
  band->Update(100);
  // A step of 100 gives 0.06 x 100 = 6 units times the cloud's speedMod. Were SpeedFactor applied,
  // the drift would be a hundred times smaller and miss the tolerance.
  EXPECT_NEAR(band->clouds[0].clip->x(), before + 6 * band->clouds[0].speedMod, 1e-9);
  EXPECT_DOUBLE_EQ(band->Pos.x, 0);

  auto& last = band->clouds[3];
  // From 799 even the slowest cloud (speedMod 0.1) drifts 0.06 x 1000 x 0.1 = 6 units, to 805,
  // past the 800 wide screen. It must come back at minus its own width, whatever speed was drawn.
  last.clip->x(799);
  band->Update(1000);
  EXPECT_DOUBLE_EQ(last.clip->x(), -last.clip->width());
}

TEST_F(Decors, NoCloudTakesTheArtOfItsOwnPlaceInTheBand) {
  rt::SymbolLibrary clouds;
  clouds.loadText(CloudArt, "clouds.json");
  for (int seed = 1; seed <= 20; ++seed) {
    rt::random::seed(static_cast<unsigned>(seed));
    Clouds band(clouds);
    // Only the first three places are checked, as the art has no fourth symbol to match the last
    // cloud. Place 0 must not show Cloud_01, place 1 not Cloud_02, place 2 not Cloud_03.
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NE(band.clouds[i].clip->symbolName(), "Cloud_0" + std::to_string(i + 1)) << "seed " << seed;
  }
}

}  // namespace
