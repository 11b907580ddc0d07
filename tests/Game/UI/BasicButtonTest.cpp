// Screen buttons: the frames follow the pointer, a click hands the focus back to the stage
// before the button's action and sounds "hit1" after it, and a removed button is deaf.

#include "Game/UI/BasicButton.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Sounds.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

struct BasicButtonTest : ::testing::Test {
  gametest::Game game{"basic-button"};
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();

  /// A button of this symbol on top of the root, centred at (400, 300).
  std::shared_ptr<BasicButton> place(const std::string& symbol) {
    auto b = std::dynamic_pointer_cast<BasicButton>(game.app->symbols().instantiate(symbol));
    if (!b) return nullptr;
    b->setPosition(400, 300);
    root.addChild(b);
    return b;
  }
  void clickAt(double x, double y) {
    stage.pointerDown(x, y);
    stage.pointerUp(x, y);
  }
};

}  // namespace

TEST_F(BasicButtonTest, EveryButtonSymbolIsABasicButtonWithItsThreeStates) {
  for (const char* symbol : {"PlayBtn", "HelpBtn", "MoreBtn", "SponsorBtn", "CloseBtn", "NextBtn", "PrevBtn", "OkBtn",
                             "NoBtn", "SubmitBtn"}) {
    SCOPED_TRACE(symbol);
    auto b = place(symbol);
    ASSERT_TRUE(b) << "linked to BasicButton";
    for (const char* label : {"up", "over", "down"}) EXPECT_TRUE(b->hasLabel(label)) << label;
    EXPECT_EQ(b->currentLabel(), "up");
    EXPECT_FALSE(b->buttonMode) << "no hand cursor";
    EXPECT_GT(b->width(), 40);
    EXPECT_GT(b->height(), 40);
    b->removeFromParent();
  }
}

TEST_F(BasicButtonTest, FramesAndCallbacksFollowThePointer) {
  auto b = place("PlayBtn");
  ASSERT_TRUE(b);
  std::vector<std::string> heard;
  b->OnOver = [&] { heard.push_back("over"); };
  b->OnOut = [&] { heard.push_back("out"); };

  // The label in the middle of the button does not take the pointer from it.
  struct Step {
    const char* what;
    double x, y;
    const char* frame;
  };
  const Step steps[] = {
      {"move", 400, 300, "over"}, {"down", 400, 300, "down"}, {"up", 400, 300, "over"},
      {"move", 330, 300, "over"}, {"move", 20, 20, "up"},     {"move", 400, 310, "over"},
  };
  for (const Step& s : steps) {
    const std::string what = s.what;
    if (what == "move") stage.pointerMove(s.x, s.y);
    if (what == "down") stage.pointerDown(s.x, s.y);
    if (what == "up") stage.pointerUp(s.x, s.y);
    EXPECT_EQ(b->currentLabel(), s.frame) << what << " at " << s.x << "," << s.y;
    EXPECT_FALSE(b->isPlaying());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"over", "out", "over"}));
}

TEST_F(BasicButtonTest, AClickGivesTheFocusBackThenActsThenSounds) {
  auto b = place("OkBtn");
  ASSERT_TRUE(b);
  stage.focus(b.get());
  int clicks = 0;
  b->OnClick = [&] {
    ++clicks;
    EXPECT_EQ(stage.focus(), nullptr) << "keys reach the stage again before the action";
    EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::snd_Hit_1)) << "the click sounds after the action";
  };
  clickAt(400, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Hit_1));

  // A press that starts elsewhere and ends on the button is no click.
  stage.pointerDown(20, 20);
  stage.pointerUp(400, 300);
  EXPECT_EQ(clicks, 1);
}

TEST_F(BasicButtonTest, AButtonWithoutAnActionStillSounds) {
  auto b = place("HelpBtn");
  ASSERT_TRUE(b);
  clickAt(400, 300);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Hit_1));
}

TEST_F(BasicButtonTest, AnActionThatRemovesAndDropsItsButtonStillSounds) {
  auto b = place("CloseBtn");
  ASSERT_TRUE(b);
  std::weak_ptr<BasicButton> weak = b;
  int clicks = 0;
  b->OnClick = [&clicks, weak] {
    ++clicks;
    // What a screen's Hide does: the button forgets its callbacks and leaves the display.
    if (auto self = weak.lock()) {
      self->Remove();
      self->removeFromParent();
    }
  };
  b.reset();
  clickAt(400, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Hit_1));
}

TEST_F(BasicButtonTest, ARemovedButtonHearsNothingAndRemovingTwiceIsSafe) {
  auto b = place("NextBtn");
  ASSERT_TRUE(b);
  int calls = 0;
  b->OnOver = [&] { ++calls; };
  b->OnOut = [&] { ++calls; };
  b->OnClick = [&] { ++calls; };
  b->Remove();
  b->Remove();
  EXPECT_FALSE(b->OnOver || b->OnOut || b->OnClick);

  stage.pointerMove(400, 300);
  clickAt(400, 300);
  stage.pointerMove(20, 20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(b->currentLabel(), "up") << "the frames stop following the pointer too";
  EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::snd_Hit_1));
}
