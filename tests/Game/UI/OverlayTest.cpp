// Every dialog slides in from above to rest at the top of the screen over two seconds with an
// elastic ease-out (overshooting on the way), and a dialog closed mid-slide ends its slide.

#include "Game/UI/Overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Time/Tween.hpp"

namespace {

// Puts each dialog through the same slide checks by way of a table of functions, so that another
// dialog joins both tests with one more row. The lookup is called after show, because it reads the
// dialog's static instance at that moment. Every round starts its own game, so no dialog or slide
// carries over to the next.
struct Kind {
  const char* name;
  std::function<void()> show;
  std::function<void()> hide;
  std::function<Overlay*()> shown;
};

const Kind kinds[] = {
    {"ConfirmDlg", ConfirmDlg::Show, ConfirmDlg::Hide, [] { return ConfirmDlg::instance.get(); }},
    {"ConfirmQuitToLevels", ConfirmQuitToLevels::Show, ConfirmQuitToLevels::Hide,
     [] { return ConfirmQuitToLevels::instance.get(); }},
    {"HelpScreen", HelpScreen::Show, HelpScreen::Hide, [] { return HelpScreen::instance.get(); }},
};

TEST(Overlay, EveryDialogSlidesInFromAboveAndRestsAtTheTopAfterTwoSeconds) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    gametest::Game game{"overlay-slide"};
    game.start();
    k.show();
    Overlay* o = k.shown();
    ASSERT_TRUE(o);
    EXPECT_EQ(Overlay::Topmost(), o);
    EXPECT_EQ(o->className(), k.name);
    // It starts exactly its own height above the screen, with its lower edge on the top edge.
    EXPECT_DOUBLE_EQ(o->y(), -o->height());
    EXPECT_GE(o->height(), 600) << "its veil covers the screen beneath";
    double lowest = o->y();
    // Eighty frames of 25 ms add up to the slide's 2000 ms, so the checks below fall right at its
    // end.
    for (int t = 0; t < 2000; t += 25) {
      game.frame();
      lowest = std::max(lowest, o->y());
    }
    EXPECT_GT(lowest, 0) << "elastic: past its place and back";
    EXPECT_DOUBLE_EQ(o->y(), 0);
    EXPECT_FALSE(o->Slide()->isPlaying());
  }
}

TEST(Overlay, ADialogClosedMidSlideEndsItsSlide) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    gametest::Game game{"overlay-close"};
    game.start();
    k.show();
    // Fetched while the dialog is up, since after hide there is no dialog left to ask for it.
    const auto slide = k.shown()->Slide();
    game.run(500);
    k.hide();
    EXPECT_FALSE(slide->isPlaying());
    EXPECT_EQ(Overlay::Topmost(), nullptr);
  }
}

}  // namespace
