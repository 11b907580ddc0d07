// A bot's press: the pointer rests over the button before it presses, the press lands on the
// button's spot as it is now, waits while something else lies over it, and is dropped when the
// button goes; the stage makes the click from the press and release.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Bot/ButtonPress.hpp"
#include "Runtime/App/InputPlayer.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/VirtualTime.hpp"

using Kind = rt::InputEvent::Kind;

namespace {

std::shared_ptr<rt::Sprite> box(double x, double y, double w, double h) {
  auto s = std::make_shared<rt::Sprite>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

struct Press : ::testing::Test {
  testsupport::VirtualTime vt;
  std::shared_ptr<rt::Sprite> button = box(100, 200, 60, 40);
  ButtonPress press;
  int clicks = 0;
  void SetUp() override {
    vt.stage->addChild(button);
    button->addEventListener(rt::events::Click, [this](rt::Event&) { ++clicks; });
    press.Start(button, "Menu", "okBtn");
  }
  /// One frame at `ms`: the press's events, played to the stage. Returns their kinds; each
  /// must land on the middle of the button where it is now.
  std::vector<Kind> frame(double ms, bool* done = nullptr) {
    std::vector<rt::InputEvent> out;
    const bool d = press.Play(*vt.stage, ms, out);
    if (done) *done = d;
    std::vector<Kind> kinds;
    for (const rt::InputEvent& e : out) {
      EXPECT_EQ(e.x, button->x() + 30);
      EXPECT_EQ(e.y, button->y() + 20);
      kinds.push_back(e.kind);
      rt::InputPlayer::deliver(*vt.stage, e);
    }
    return kinds;
  }
};

}  // namespace

TEST_F(Press, HoversFirstThenPressesAndReleasesOnTheButton) {
  bool done = false;
  EXPECT_EQ(frame(0, &done), std::vector<Kind>{Kind::Move});
  EXPECT_FALSE(done);
  EXPECT_EQ(frame(ButtonPress::HoverMs / 2), std::vector<Kind>{Kind::Move});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(frame(ButtonPress::HoverMs, &done), (std::vector<Kind>{Kind::Down, Kind::Up}));
  EXPECT_TRUE(done);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(press.Active());
  EXPECT_TRUE(frame(200).empty());
}

TEST_F(Press, WaitsWhileSomethingLiesOverTheButtonAndFollowsItWhenItMoves) {
  auto cover = box(0, 0, 800, 600);
  vt.stage->addChild(cover);
  frame(0);
  for (double ms = 100; ms <= 500; ms += 100) EXPECT_EQ(frame(ms), std::vector<Kind>{Kind::Move}) << ms;
  EXPECT_EQ(clicks, 0);
  cover->removeFromParent();
  button->setPosition(300, 320);  // a hanging button swings while the pointer waits
  EXPECT_EQ(frame(600), (std::vector<Kind>{Kind::Down, Kind::Up}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Press, IsDroppedWhenTheButtonLeavesTheStage) {
  frame(0);
  button->removeFromParent();
  bool done = true;
  EXPECT_TRUE(frame(100, &done).empty());
  EXPECT_FALSE(done);
  EXPECT_FALSE(press.Active());
}
