// The picture keeps its 4:3 shape in a window of any shape, centred between bars, and the
// player's pointer reaches the game through the same fit: a press on a bar does nothing, a
// click on a button lands on that button. --stretch fills the window instead.

#include <gtest/gtest.h>

#include <optional>

#include "Game/Objects/LevelFixture.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/App/Session.hpp"
#include "Runtime/Render/Renderer.hpp"

namespace {

using Kind = rt::InputEvent::Kind;

rt::Options windowed(int w, int h, bool stretch = false) {
  rt::Options o;
  o.window = rt::WindowSize{w, h};
  o.stretch = stretch;
  return o;
}

}  // namespace

TEST(PictureFitTest, TheStageMapsToTheLargest4By3RectangleCentredInTheWindow) {
  struct Case {
    int w, h;
    bool stretch;
    rt::Point topLeft, bottomRight;  // where the stage's corners land, in pixels
  };
  const Case cases[] = {
      {1280, 720, false, {160, 0}, {1120, 720}},  // a wide window: bars left and right
      {800, 1000, false, {0, 200}, {800, 800}},   // a tall one: bars above and below
      {1600, 1200, false, {0, 0}, {1600, 1200}},  // the picture's own shape: no bars
      {1280, 720, true, {0, 0}, {1280, 720}},     // --stretch fills the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.stretch ? " stretched" : ""));
    gametest::Game game("fit-mapping", windowed(c.w, c.h, c.stretch));
    game.start();  // the game asks the stage for exact fit, as it always has
    const rt::Matrix m = game.app->stageToPixels();
    EXPECT_EQ(m.apply({0, 0}), c.topLeft);
    EXPECT_EQ(m.apply({800, 600}), c.bottomRight);
  }
}

TEST(PictureFitTest, TheBarsAreTheDarkInkAndThePictureFillsTheRest) {
  gametest::Game game("fit-bars", windowed(1280, 720));
  game.start();
  game.run(500);
  rt::BitmapData frame;
  game.app->paint(frame);
  ASSERT_EQ(frame.width(), 1280);
  const std::uint32_t ink = 0xFF3A2320;
  for (int y : {0, 360, 719}) {
    EXPECT_EQ(frame.getPixel32(0, y), ink);
    EXPECT_EQ(frame.getPixel32(159, y), ink);
    EXPECT_EQ(frame.getPixel32(1120, y), ink);
    EXPECT_EQ(frame.getPixel32(1279, y), ink);
    EXPECT_NE(frame.getPixel32(161, y), ink) << "the bay begins at the bar's edge";
    EXPECT_NE(frame.getPixel32(1118, y), ink);
  }
}

TEST(PictureFitTest, AClickThroughTheFitOfAWideWindowOpensHelp) {
  gametest::Game game("fit-click", windowed(1280, 720));
  game.start();
  game.run(1000);
  rt::Session session(*game.app, std::nullopt);
  const BasicButton& help = *MainMenu::instance->helpBtn;
  const rt::Point centre = help.localToGlobal({0, 0});
  const rt::Point px = game.app->stageToPixels().apply(centre);
  ASSERT_EQ(px, (rt::Point{160 + centre.x * 1.2, centre.y * 1.2}));
  session.playerPointerAtPixel(Kind::Move, px.x, px.y);
  session.playerPointerAtPixel(Kind::Down, px.x, px.y);
  session.playerPointerAtPixel(Kind::Up, px.x, px.y);
  game.run(100);
  EXPECT_TRUE(HelpScreen::instance);
}

struct PictureFitLevelTest : leveltest::Level {
  void SetUp() override {
    window = rt::WindowSize{1280, 720};
    start(1);
    ASSERT_TRUE(untilPlaying());
    ASSERT_TRUE(untilHome());
    session.emplace(*game->app, std::nullopt);
  }
  void pointer(Kind kind, double px, double py) {
    session->playerPointerAtPixel(kind, px, py);
    game->frame();
  }
  std::optional<rt::Session> session;
};

TEST_F(PictureFitLevelTest, APressOnABarThrowsNothing) {
  for (const rt::Point bar : {rt::Point{40, 200}, rt::Point{1240, 200}}) {
    pointer(Kind::Move, bar.x, bar.y);
    pointer(Kind::Down, bar.x, bar.y);
    pointer(Kind::Up, bar.x, bar.y);
  }
  runUntil([] { return false; }, 1000);
  EXPECT_FALSE(bug()) << "no throw from a bar";
  EXPECT_FALSE(stage().pointerIsDown());
}

TEST_F(PictureFitLevelTest, APressOnThePictureReleasedOnABarStillThrows) {
  pointer(Kind::Move, 640, 200);
  pointer(Kind::Down, 640, 200);
  pointer(Kind::Up, 20, 200);
  EXPECT_FALSE(stage().pointerIsDown()) << "the press is not left hanging";
  EXPECT_EQ(stage().pointer().x, 0) << "released at the picture's nearest edge";
  EXPECT_TRUE(runUntil([] { return bug() != nullptr; }, 2000));
}
