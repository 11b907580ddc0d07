#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Simulations/Water/Water2D.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Sprite.hpp"

namespace {

// The level's front strip: 41 samples 20 apart from x = 0 to 800, resting on y = 505.
struct Strip : enginetest::Scene {
  std::shared_ptr<Water2D> water = std::make_shared<Water2D>();

  void SetUp() override {
    Scene::SetUp();
    rt::random::seed(2024);
    water->Init(41, 20, 90, 10, 5, 0x2DCAF3, 150);
  }
  void place(bool inCamera = true, rt::Point pos = {0, 505}) {
    if (inCamera) cam->Add(water, "default");
    water->Pos = pos;
    water->CreateSamples();
  }
  // A ripple timer that runs but whose first tick is far away: travelling waves kick while
  // it runs, and nothing else disturbs the surface.
  void quietRipples() {
    water->WavesThread = std::make_unique<Thread>(10'000'000);
    water->WavesThread->Start();
  }
  [[nodiscard]] std::vector<double> velocitiesY() const {
    std::vector<double> v;
    for (const auto& s : water->WaterSamples) v.push_back(s->Velocity.y);
    return v;
  }
  [[nodiscard]] double worstDistanceFrom(double y) const {
    double worst = 0;
    for (const auto& s : water->WaterSamples) worst = std::max(worst, std::fabs(s->y() - y));
    return worst;
  }
};

}  // namespace

TEST_F(Strip, InitAndCreateSamplesLayTheRestingLine) {
  EXPECT_EQ(water->SamplesCount, 41);
  EXPECT_EQ(water->SampleWidth, 20);
  EXPECT_EQ(water->WaterDepth, 90);
  EXPECT_EQ(water->ModulationRange, 10);
  EXPECT_EQ(water->WaveAmp, 5);
  EXPECT_EQ(water->WaterColor, 0x2DCAF3u);
  EXPECT_DOUBLE_EQ(water->fixedTimeStep, 1000.0 / 150);
  EXPECT_TRUE(water->WaterSamples.empty());
  place();
  ASSERT_EQ(water->WaterSamples.size(), 41u);
  for (int i = 0; i < 41; ++i) {
    const SpringParticle& s = *water->WaterSamples[std::size_t(i)];
    EXPECT_EQ(s.x(), 20.0 * i);
    EXPECT_EQ(s.y(), 505);
    EXPECT_EQ(s.EquPos, (rt::Point{20.0 * i, 505}));
    EXPECT_EQ(s.Stiffness, 20);
  }
  EXPECT_EQ(Water2D().WaterColor, 0xCAD1EDu);
}

TEST_F(Strip, CalmStripSinksByThePullAndStays) {
  // The constant pull of 0.05 a frame holds a sample 0.05 / (Stiffness * h) below its line.
  struct Case {
    int stepRate;
    double sag;
  };
  for (const Case c : {Case{150, 0.3}, Case{100, 0.2}, Case{50, 0.1}}) {
    auto strip = std::make_shared<Water2D>();
    strip->Init(41, 20, 90, 10, 5, 0x2DCAF3, c.stepRate);
    cam->Add(strip);
    strip->Pos = {0, 505};
    strip->CreateSamples();
    frames(3000);
    for (const auto& s : strip->WaterSamples) {
      EXPECT_NEAR(s->y() - 505, c.sag, 0.005) << c.stepRate;
      EXPECT_EQ(s->x(), s->EquPos.x);
    }
    strip->Remove();
  }
}

TEST_F(Strip, RippleKicksARunOfNeighboursWithASinePattern) {
  place();
  // The first draw of the tick picks where the run starts.
  rt::random::seed(99);
  const int start = int(rt::random::next() * (41 - 10));
  rt::random::seed(99);
  water->EnableWaves();
  vt.wait(100);  // one ripple tick, no frame
  const auto v = velocitiesY();
  for (int i = 0; i < 41; ++i) {
    const int k = i - start;
    const double want = k >= 0 && k < 10 ? -5 * std::sin(double(k)) : 0;
    EXPECT_DOUBLE_EQ(v[std::size_t(i)], want) << "sample " << i << ", run from " << start;
  }
}

TEST_F(Strip, RipplesNeverReachTheEndsAndLeaveAStripOutsideACameraWithoutTravellingWaves) {
  place(false);
  water->EnableWaves();
  for (int i = 0; i < 1000; ++i) vt.wait(100);
  const auto v = velocitiesY();
  EXPECT_EQ(v.front(), 0);  // every run's first kick is sin(0)
  EXPECT_EQ(v.back(), 0);   // runs end at sample 39 at most
  EXPECT_GT(std::count_if(v.begin(), v.end(), [](double x) { return x != 0; }), 35);
}

TEST_F(Strip, TravellingWaveKicksOneSampleAfterAnotherFromTheSecond) {
  place();
  quietRipples();
  water->MakeWave(1, 3, 100);
  for (int n = 1; n <= 40; ++n) {
    vt.wait(100);
    const auto v = velocitiesY();
    for (int i = 0; i < 41; ++i)
      ASSERT_EQ(v[std::size_t(i)], i >= 1 && i <= n ? 3 : 0) << "tick " << n << " sample " << i;
  }
  vt.wait(1000);  // the wave has crossed: nothing more
  EXPECT_EQ(velocitiesY()[1], 3);
  // A second pair overlaps freely, each at its own pace.
  water->MakeWave(-1, 2, 50);
  water->MakeWave(1, 1, 100);
  vt.wait(100);
  const auto v = velocitiesY();
  EXPECT_EQ(v[1], 3 - 2 + 1);
  EXPECT_EQ(v[2], 3 - 2);
  EXPECT_EQ(v[3], 3);
}

TEST_F(Strip, TravellingWavesHoldWhileThePausedCameraOrDisabledRipplesSaySo) {
  struct Case {
    const char* what;
    bool pauseCamera;
    bool disable;
  };
  for (const Case c : {Case{"camera paused", true, false}, Case{"waves disabled", false, true}}) {
    auto strip = std::make_shared<Water2D>();
    strip->Init(41, 20, 90, 10, 5, 0x2DCAF3, 150);
    cam->Add(strip);
    strip->Pos = {0, 505};
    strip->CreateSamples();
    strip->WavesThread = std::make_unique<Thread>(10'000'000);
    strip->WavesThread->Start();
    strip->MakeWave(1, 4, 100);
    vt.wait(200);
    if (c.pauseCamera) cam->TogglePause();
    if (c.disable) strip->DisableWaves();
    vt.wait(1000);
    for (std::size_t i = 0; i < 41; ++i)
      EXPECT_EQ(strip->WaterSamples[i]->Velocity.y, i == 1 || i == 2 ? 4 : 0) << c.what << " sample " << i;
    if (c.pauseCamera) cam->TogglePause();
    strip->Remove();
  }
}

TEST_F(Strip, PausedCameraFreezesTheDrawingWhileRippleKicksKeepLanding) {
  place();
  water->EnableWaves();
  frames(10);
  cam->TogglePause();
  const auto drawn = water->graphics().version();
  const auto before = velocitiesY();
  const double y = water->WaterSamples[20]->y();
  water->Update(25);  // called directly too, as the menu's hook would
  frames(40);         // a second of ripple ticks
  EXPECT_EQ(water->graphics().version(), drawn);
  EXPECT_EQ(water->WaterSamples[20]->y(), y);
  EXPECT_NE(velocitiesY(), before);
  cam->TogglePause();
}

TEST_F(Strip, OutlineRunsThroughTheSurfaceBeforeTheStepAndHangsTheBodyBelowTheLastSample) {
  place(true, {100, 505});
  water->WaterSamples[5]->y(515);  // a displaced sample
  frame();
  const auto& paths = water->graphics().paths();
  ASSERT_EQ(paths.size(), 1u);
  const rt::GraphicsPath& p = paths[0];
  ASSERT_EQ(p.commands.size(), 41u + 4);  // move, 41 samples, two along the bottom, close
  EXPECT_EQ(p.commands[0].op, rt::PathCommand::Op::Move);
  EXPECT_EQ(p.commands[0].x, 0);
  EXPECT_EQ(p.commands[0].y, 0);
  // Relative to Pos, where the sample was before this frame's step; it has moved since.
  EXPECT_EQ(p.commands[1 + 5].x, 100);
  EXPECT_EQ(p.commands[1 + 5].y, 10);
  EXPECT_LT(water->WaterSamples[5]->y(), 515);
  const SpringParticle& last = *water->WaterSamples.back();
  EXPECT_DOUBLE_EQ(p.commands[42].x, 800);
  EXPECT_DOUBLE_EQ(p.commands[42].y, last.y() - 505 + 90);
  EXPECT_DOUBLE_EQ(p.commands[43].x, 0);
  EXPECT_DOUBLE_EQ(p.commands[43].y, p.commands[42].y);
  EXPECT_EQ(p.commands[44].op, rt::PathCommand::Op::Close);
  EXPECT_EQ(water->lastItem, &last);
  // Sea colour at the surface deepening toward the bottom, under a soft white rim.
  EXPECT_EQ(p.fill.kind, rt::Paint::Kind::Linear);
  ASSERT_EQ(p.fill.stops.size(), 2u);
  EXPECT_EQ(p.fill.stops[0].color, 0x2DCAF3u);
  EXPECT_LT(p.fill.stops[1].color & 0xFF, 0xF3u);
  EXPECT_EQ(p.fill.y1, 90);
  ASSERT_TRUE(p.stroke);
  EXPECT_EQ(p.stroke->width, 5);
  EXPECT_EQ(p.stroke->paint.color, 0xFFFFFFu);
  EXPECT_EQ(p.stroke->paint.alpha, 0.5);
  EXPECT_EQ(p.stroke->cap, rt::StrokeStyle::Cap::Butt);
  EXPECT_EQ(p.stroke->join, rt::StrokeStyle::Join::Round);
  // Redrawn, not piled up.
  frames(3);
  EXPECT_EQ(water->graphics().paths().size(), 1u);
}

TEST_F(Strip, RipplingSurfaceSettlesBackToFlatOnceWavesStop) {
  place();
  water->EnableWaves();
  frames(200);
  EXPECT_GT(worstDistanceFrom(505.3), 1.0);  // properly rough
  water->DisableWaves();
  frames(4000);
  EXPECT_LT(worstDistanceFrom(505.3), 0.01);
}

TEST_F(Strip, SplashPushesThePointAndItsNeighboursThenTheSurfaceSettles) {
  place();
  struct Case {
    double x;
    std::size_t nearest;
  };
  for (const Case c : {Case{400, 20}, Case{409, 20}, Case{411, 21}, Case{-100, 0}, Case{2000, 40}}) {
    for (const auto& s : water->WaterSamples) s->Velocity = {};
    water->Splash(c.x, 6);
    const auto v = velocitiesY();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::size_t d = i > c.nearest ? i - c.nearest : c.nearest - i;
      EXPECT_EQ(v[i], d == 0 ? 6 : d == 1 ? 3 : 0) << "splash at " << c.x << ", sample " << i;
    }
  }
  for (const auto& s : water->WaterSamples) s->Velocity = {};
  water->Splash(400, 40);
  frames(30);
  EXPECT_GT(water->SurfaceHeight(400), 505 + 3);  // pushed down
  frames(4000);
  EXPECT_LT(worstDistanceFrom(505.3), 0.01);
}

TEST_F(Strip, SurfaceHeightFollowsTheSamplesBetweenAndBeyondThem) {
  EXPECT_EQ(water->SurfaceHeight(300), 0);  // no samples yet: Pos.y
  place();
  for (std::size_t i = 0; i < water->WaterSamples.size(); ++i) water->WaterSamples[i]->y(505 + double(i));
  struct Case {
    double x, y;
  };
  for (const Case c : {Case{0, 505}, Case{10, 505.5}, Case{20, 506}, Case{395, 524.75}, Case{800, 545}, Case{-50, 505},
                       Case{900, 545}})
    EXPECT_DOUBLE_EQ(water->SurfaceHeight(c.x), c.y) << c.x;
}

TEST_F(Strip, RemoveStopsTheRipplesAndDropsTheSamples) {
  // Never rippled, inside a container rather than a camera, one sample on the display.
  auto menu = std::make_shared<rt::Sprite>();
  menu->addChild(water);
  place(false);
  menu->addChild(water->WaterSamples[3]);
  const auto shown = water->WaterSamples[3];
  water->Remove();
  EXPECT_TRUE(water->WaterSamples.empty());
  EXPECT_EQ(water->lastItem, nullptr);
  EXPECT_EQ(water->parent(), nullptr);
  EXPECT_EQ(shown->parent(), nullptr);

  // A rippling strip in the camera: its ripple timer stops and the camera forgets it.
  auto level = std::make_shared<Water2D>();
  level->Init(41, 20, 90, 10, 5, 0x2DCAF3, 100);
  cam->Add(level);
  level->Pos = {0, 530};
  level->CreateSamples();
  level->EnableWaves();
  level->MakeWave(1, 5, 100);
  frames(4);
  level->Remove();
  EXPECT_FALSE(level->WavesThread->Running);
  EXPECT_TRUE(level->WaterSamples.empty());
  frames(200);  // waves still counting down find nothing to kick
  level->Update(25);
  EXPECT_EQ(cam->GetGameObjects<Water2D>().size(), 0u);
}

TEST_F(Strip, BubblesRiseInTheStripsLayerAndVanishAtTheSurface) {
  place();
  water->LayerDepth(2);
  std::vector<std::weak_ptr<GameObject>> made;
  water->EnableBubbles([&] {
    auto b = enginetest::boxObject(4, 4);
    made.push_back(b);
    return b;
  });
  vt.frames(40);  // one second: the first bubble
  ASSERT_EQ(made.size(), 1u);
  auto bubble = made[0].lock();
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->layerName, water->layerName);
  EXPECT_EQ(bubble->LayerDepth(), 3);
  EXPECT_EQ(bubble->blendMode(), rt::BlendMode::Add);
  EXPECT_GE(bubble->UniformScale, 0.3);
  EXPECT_LE(bubble->UniformScale, 1.0);
  EXPECT_LT(bubble->alpha(), 0.6);  // fading from its first update on
  EXPECT_LT(bubble->Pos.y, 600);
  bubble.reset();
  water->DisableBubbles();
  vt.frames(40);  // rising at 100 units a second, it is gone by y = 535
  EXPECT_TRUE(made[0].expired());
  EXPECT_EQ(made.size(), 1u);  // no more after DisableBubbles
}
