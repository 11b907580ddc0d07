// The logo screen: the logo fades in over a second, rests, fades out from 4.5 s and the screen
// closes into its end callback; a click closes it at once and the timed fade then does nothing.
// Asked for at start (--logo), it comes before the menu.

#include "Game/UI/LogoScreen.hpp"

#include <gtest/gtest.h>

#include "Game/UI/MainMenu.hpp"
#include "Kit/GameFixture.hpp"

namespace {

rt::Options withLogo() {
  rt::Options o;
  o.logo = true;
  return o;
}

}  // namespace

TEST(LogoScreenTest, TheLogoFadesInRestsFadesOutAndClosesIntoItsCallback) {
  gametest::Game game("logo-timed");
  Main& root = game.start();
  int ended = 0;
  LogoScreen::Show([&] { ++ended; });
  ASSERT_TRUE(LogoScreen::screen && LogoScreen::logo);
  EXPECT_EQ(root.getChildIndex(*LogoScreen::screen), static_cast<int>(root.numChildren()) - 1) << "on top";
  EXPECT_EQ(game.app->state()["screen"], "LogoScreen");
  const auto logo = LogoScreen::logo;
  const auto screen = LogoScreen::screen;

  struct Step {
    double untilMs;  // game time since Show
    double alpha;
    bool shown;
  };
  const Step steps[] = {{500, 0.5, true}, {1000, 1, true}, {4500, 1, true}, {5000, 0.5, true}, {5600, 0, false}};
  double t = 0;
  for (const Step& s : steps) {
    game.run(s.untilMs - t);
    t = s.untilMs;
    SCOPED_TRACE(t);
    EXPECT_NEAR(logo->alpha(), s.alpha, 0.03);
    EXPECT_EQ(screen->parent() != nullptr, s.shown);
  }
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(LogoScreen::screen);
  EXPECT_FALSE(LogoScreen::logo);
  EXPECT_FALSE(LogoScreen::OnEnd);
}

TEST(LogoScreenTest, AskedForAtStartItComesFirstAndAClickOpensTheMenuAtOnce) {
  gametest::Game game("logo-start", withLogo());
  game.start();
  ASSERT_TRUE(LogoScreen::screen);
  EXPECT_FALSE(MainMenu::instance) << "the menu waits for the logo";

  game.run(2000);
  game.app->stage().pointerDown(400, 300);
  game.app->stage().pointerUp(400, 300);
  EXPECT_FALSE(LogoScreen::screen);
  ASSERT_TRUE(MainMenu::instance);
  EXPECT_EQ(game.app->state()["screen"], "MainMenu");

  // The timed fade out finds nothing to do, and the menu stays the only one.
  MainMenu* menu = MainMenu::instance.get();
  game.run(5000);
  EXPECT_EQ(MainMenu::instance.get(), menu);
  EXPECT_FALSE(LogoScreen::screen);
}

TEST(LogoScreenTest, AShowWhileShownChangesNothingAndAHideWithoutAScreenIsHarmless) {
  gametest::Game game("logo-twice");
  game.start();
  LogoScreen::Hide();
  int first = 0, second = 0;
  LogoScreen::Show([&] { ++first; });
  const auto shown = LogoScreen::screen;
  LogoScreen::Show([&] { ++second; });
  EXPECT_EQ(LogoScreen::screen, shown);
  LogoScreen::Hide();
  LogoScreen::Hide();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}
