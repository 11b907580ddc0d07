/*
 * Checks that graphics settings reach the stage and that the performance readout turns counted
 * frames and elapsed time into one line of text a second. Both fixtures build on Scene, whose vt
 * holds the stage and a clock that moves only when a test advances it, so frame counts and report
 * times are exact. Settings are compared with the stage's own values. The readout is judged by its
 * text, and by the colour and stacking order of the bar that contains it.
 */
#include "Engine/Tools/GraphicsSettings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Tools/fpsBox.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Support/LogCapture.hpp"

// ---- graphics settings

struct GraphicsSettingsTest : enginetest::Scene {};

// The stage first gets a different scale mode and quality, so the checks prove that construction
// alone replaces them. Calling a setting with an argument stores and applies it; without one it
// reads the value, which is empty for Preset and FrameRate until set.
TEST_F(GraphicsSettingsTest, AppliesQualityAndFrameRateToTheStageAtOnce) {
  vt.stage->scaleMode(rt::ScaleMode::Letterbox);
  vt.stage->quality(rt::Quality::Low);
  GraphicsSettings g(root);
  EXPECT_EQ(g.Quality(), "HIGH");
  EXPECT_EQ(vt.stage->quality(), rt::Quality::High);
  EXPECT_EQ(vt.stage->scaleMode(), rt::ScaleMode::ExactFit);
  EXPECT_EQ(g.Particles(), "ON");
  EXPECT_FALSE(g.Preset());
  EXPECT_FALSE(g.FrameRate());

  // The start-up sequence, then the menu's change.
  g.FrameRate(40);
  EXPECT_EQ(g.FrameRate(), 40);
  EXPECT_EQ(vt.stage->frameRate(), 40);
  const std::pair<std::string_view, rt::Quality> levels[] = {{GraphicsSettings::LOW, rt::Quality::Low},
                                                             {GraphicsSettings::MEDIUM, rt::Quality::Medium},
                                                             {GraphicsSettings::BEST, rt::Quality::Best},
                                                             {GraphicsSettings::HIGH, rt::Quality::High}};
  // Each level differs from the one before, so a call without effect would show. High comes last
  // and is the value the unknown name must leave in place.
  for (const auto& [name, q] : levels) {
    g.Quality(name);
    EXPECT_EQ(g.Quality(), name);
    EXPECT_EQ(vt.stage->quality(), q) << name;
  }
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  // An unknown name is stored and read back as given, but the stage keeps its quality.
  g.Quality("ULTRA");
  EXPECT_EQ(g.Quality(), "ULTRA");
  EXPECT_EQ(vt.stage->quality(), rt::Quality::High);
}

// The sprite has no parent, so the stage cannot be found by walking up from it.
TEST_F(GraphicsSettingsTest, ReachesTheStageBeforeTheRootIsOnIt) {
  auto offStage = std::make_shared<rt::Sprite>();
  GraphicsSettings g(offStage);
  g.FrameRate(30);
  g.Quality(GraphicsSettings::LOW);
  EXPECT_EQ(vt.stage->frameRate(), 30);
  EXPECT_EQ(vt.stage->quality(), rt::Quality::Low);
}

// ---- the performance readout

namespace {

struct FpsBoxTest : enginetest::Scene {
  std::shared_ptr<rt::Sprite> bar = std::make_shared<rt::Sprite>();
  std::shared_ptr<fpsBox> counter;
  std::uint64_t memory = 35ull << 20;

  // Scene must be set up first, because the counter is built from its stage and camera. The bar
  // stays off the stage until a test adds it.
  void SetUp() override {
    Scene::SetUp();
    counter = std::make_shared<fpsBox>(*vt.stage, cam.get());
    // Memory use is read from the fixture's field, so a test can choose the figure shown.
    counter->MemoryInUse = [this] { return memory; };
    bar->addChild(counter);
  }
  void TearDown() override {
    counter.reset();
    Scene::TearDown();
  }
  // One second with `n` frames, then the clock runs to the second's end.
  void second(int n) {
    // Each frame also advances the clock by 1 ms, so 40 frames leave 960 ms to wait. n must not
    // exceed 1000.
    for (int i = 0; i < n; ++i) vt.frame(1);
    vt.wait(1000 - n);
  }
};

}  // namespace

TEST_F(FpsBoxTest, ReportsOnceASecond) {
  EXPECT_EQ(counter->text(), "Awaiting data...");
  EXPECT_EQ(counter->format().font, "Verdana");
  EXPECT_EQ(counter->format().size, 10);
  EXPECT_EQ(counter->format().color, 0xFFFFFFu);
  counter->Enable();
  add({10, 10});
  add({20, 20});
  for (int i = 0; i < 40; ++i) vt.frame(1);
  // 40 ms of frames and 959 ms of waiting make 999 ms, one short of the first report.
  vt.wait(959);
  EXPECT_EQ(counter->text(), "Awaiting data...");
  vt.wait(1);
  EXPECT_EQ(counter->text(), "40 FPS 40 AV /40 | Memory : 35 MB | Cam Update : 0 ms | Game Objects : 2 | Layers : 1");
  EXPECT_EQ(counter->CurrentFramerate(), 40);
}

// The first second sets the average alone. After that it changes every third second: (38 + 40 +
// 42) / 3 = 40 appears in the fourth, and (40 + 30 + 30) / 3, cut to 33, in the seventh.
TEST_F(FpsBoxTest, TheAverageTakesThreeSecondsAtATime) {
  counter->Enable();
  std::vector<std::string> shown;
  for (int n : {38, 40, 42, 40, 30, 30, 30}) {
    second(n);
    shown.push_back(counter->text().substr(0, counter->text().find(" /")));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"38 FPS 38 AV", "40 FPS 38 AV", "42 FPS 38 AV", "40 FPS 40 AV",
                                             "30 FPS 40 AV", "30 FPS 40 AV", "30 FPS 33 AV"}));
}

TEST_F(FpsBoxTest, TheBarTurnsRedBelow25AndStaysOnTop) {
  vt.stage->addChild(bar);
  // This sprite is added after the bar and covers it, so the bar must be moved to end up last.
  auto later = std::make_shared<rt::Sprite>();
  vt.stage->addChild(later);
  counter->Enable();
  second(24);
  vt.frame(1);
  EXPECT_EQ(bar->colorTransform().redOff, 250);
  EXPECT_EQ(bar->colorTransform().greenOff, 0);
  EXPECT_EQ(vt.stage->getChildIndex(*bar), int(vt.stage->numChildren()) - 1);
  // The extra frame used 1 ms of a new second. Waiting 999 ms completes it, so the next count
  // starts on a whole second.
  vt.wait(999);
  second(25);
  vt.frame(1);
  EXPECT_EQ(bar->colorTransform().redOff, 0);
  EXPECT_EQ(bar->colorTransform().greenOff, 100);
}

// The limit itself still gives the normal line; a single byte more brings the warning.
TEST_F(FpsBoxTest, MemoryOverTheThresholdReplacesTheLine) {
  counter->Enable();
  memory = fpsBox::WarningThreshold;
  second(40);
  EXPECT_NE(counter->text().find("Memory : 500 MB"), std::string::npos) << counter->text();
  memory = fpsBox::WarningThreshold + 1;
  second(40);
  EXPECT_EQ(counter->text(), " Memory Warning !!! Exceeding : 500 MB");
}

// If the second Enable registered another listener, each frame would count twice and give 80.
// After Disable the last text and rate remain.
TEST_F(FpsBoxTest, EnableTwiceCountsOnceAndDisableStops) {
  counter->Enable();
  counter->Enable();
  second(40);
  EXPECT_EQ(counter->CurrentFramerate(), 40);
  counter->Disable();
  const std::string last = counter->text();
  second(20);
  second(20);
  EXPECT_EQ(counter->text(), last);
  EXPECT_EQ(counter->CurrentFramerate(), 40);
}

// With neither a stage nor a camera, the line leaves out the figure after the slash and shows zero
// objects and layers.
TEST_F(FpsBoxTest, OffTheStageItCountsItsOwnFramesWithoutATarget) {
  auto elsewhere = std::make_shared<rt::Sprite>();
  fpsBox own(*elsewhere, nullptr);
  own.MemoryInUse = [] { return std::uint64_t{0}; };
  own.Enable();
  second(10);
  EXPECT_EQ(own.text(), "10 FPS 10 AV | Memory : 0 MB | Cam Update : 0 ms | Game Objects : 0 | Layers : 0");
}
