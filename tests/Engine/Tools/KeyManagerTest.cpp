/*
 * Checks how key names become codes and how key events on a stage turn into handler calls. Presses
 * and releases are only noted when they arrive; the next frame's pass then runs the down, hold and
 * up handlers of the matching bindings, which is why tests step frames between events. The text
 * buffer works differently and changes with the events themselves. Other tests cover bindings or
 * managers vanishing in the middle of a pass, stopping and resuming, and frames that must not
 * allocate.
 */
#include "Engine/Tools/KeyManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Tools/KeyCodes.hpp"
#include "Support/AllocationCounter.hpp"
#include "Support/VirtualTime.hpp"

namespace {

struct KeyManagerTest : ::testing::Test {
  // Declared before the manager, which is built on its stage; members are destroyed in reverse, so
  // the manager goes while the stage still exists.
  testsupport::VirtualTime vt;
  KeyManager keys{*vt.stage};
  std::vector<std::string> log;

  void bind(const std::string& action, const std::string& key) {
    // The handlers capture the action by value, because the parameter is gone by the time a frame
    // runs them.
    keys.Add(
        action, key, [this, action] { log.push_back(action + " down"); },
        [this, action] { log.push_back(action + " up"); }, [this, action] { log.push_back(action + " hold"); });
  }
  // The code identifies the key and ch the character it typed, 0 where there is none.
  void press(unsigned code, unsigned ch = 0) { vt.stage->keyDown(code, ch); }
  void release(unsigned code, unsigned ch = 0) { vt.stage->keyUp(code, ch); }
};

}  // namespace

TEST(KeyCodesTest, NamesMapToTheRuntimesKeyCodes) {
  // Letters match in either case, but other names are case-sensitive: "Enter" is 13 while "enter"
  // is unknown. F10 is recognised yet has -2 in place of a key code, distinct from the -1 for
  // unknown names. Numbers must be written exactly, so F01 fails.
  const std::pair<const char*, int> table[] = {
      {"A", 65},
      {"a", 65},
      {"m", 77},
      {"M", 77},
      {"Z", 90},
      {"z", 90},
      {"0", 48},
      {"9", 57},
      {"Numpad 0", 96},
      {"Numpad 9", 105},
      {"Multiply", 106},
      {"Add", 107},
      {"Subtract", 109},
      {"Decimal", 110},
      {"Divide", 111},
      {"Enter", 13},
      {"F1", 112},
      {"F9", 120},
      {"F10", -2},
      {"F11", 122},
      {"F15", 126},
      {"Backspace", 8},
      {"Tab", 9},
      {"Shift", 16},
      {"Control", 17},
      {"Caps Lock", 20},
      {"Esc", 27},
      {"Spacebar", 32},
      {"Page Up", 33},
      {"Page Down", 34},
      {"End", 35},
      {"Home", 36},
      {"Left Arrow", 37},
      {"Up Arrow", 38},
      {"Right Arrow", 39},
      {"Down Arrow", 40},
      {"Insert", 45},
      {"Delete", 46},
      {"Num Lock", 144},
      {"ScrLk", 145},
      {"Pause/Break", 19},
      {";", 186},
      {"=", 187},
      {",", 188},
      {"-", 189},
      {".", 190},
      {"/", 191},
      {"ForwardSlash", 191},
      {"`", 192},
      {"[", 219},
      {"BackSlash", 220},
      {"]", 221},
      {"'", 222},
      // not key names
      {"", -1},
      {"F16", -1},
      {"F0", -1},
      {"F01", -1},
      {"Numpad 10", -1},
      {"Hyper", -1},
      {"enter", -1},
      {"!", -1},
  };
  for (const auto& [name, code] : table) EXPECT_EQ(KeyCodes::Match(name), code) << '"' << name << '"';
}

TEST_F(KeyManagerTest, HoldingAKeyRunsDownOnceHoldEveryFrameUpOnce) {
  bind("Jump", "Spacebar");
  press(32, 32);
  vt.frame();
  press(32, 32);  // the keyboard repeats a held key
  vt.frame();
  vt.frame();
  release(32, 32);
  vt.frame();
  vt.frame();
  // The first frame runs down and then hold, the next two only hold, the fourth up, and the fifth
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"Jump down", "Jump hold", "Jump hold", "Jump hold", "Jump up"}));
}

TEST_F(KeyManagerTest, APressAndReleaseBetweenFramesRunsOnlyUp) {
  bind("Jump", "Spacebar");
  press(32, 32);
  release(32, 32);
  vt.frame();
  // The release replaces the press that was still waiting for a frame. An up handler therefore has
  // to cope with no down before it.
  EXPECT_EQ(log, (std::vector<std::string>{"Jump up"}));
}

TEST_F(KeyManagerTest, MuteTogglesOncePerPressInEitherCase) {
  bool muted = false;
  keys.Add("Mute", "m", [&] { muted = !muted; });
  EXPECT_EQ(keys.Map().at("Mute")->Code, 77);
  press(77, 'm');
  vt.frames(3);
  EXPECT_TRUE(muted);
  release(77, 'm');
  vt.frame();
  // Matching goes by code 77, so the different character makes no difference.
  press(77, 'M');  // shift held: the same key
  vt.frame();
  release(77, 'M');
  vt.frame();
  EXPECT_FALSE(muted);
  // Were the old binding still active as well, the two toggles would cancel out and muted would
  // end false.
  keys.Add("Mute", "M", [&] { muted = !muted; });  // replaces the binding of the action
  EXPECT_EQ(keys.Map().size(), 1u);
  press(77, 'm');
  vt.frame();
  EXPECT_TRUE(muted);
}

TEST_F(KeyManagerTest, AHeldEnterCountsEveryRepeatAsAPress) {
  bind("Confirm", "Enter");
  press(13, 13);
  vt.frame();
  press(13, 13);
  vt.frame();
  vt.frame();
  // Unlike Spacebar above, a repeated press of Enter runs down again without a release between.
  // The third frame has no new press, so only hold runs.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Confirm down", "Confirm hold", "Confirm down", "Confirm hold", "Confirm hold"}));
}

TEST_F(KeyManagerTest, KeysThatMatchNothingNeverFire) {
  bind("Menu", "F10");
  bind("Odd", "NoSuchKey");
  EXPECT_EQ(keys.Map().at("Odd")->Code, -1);
  // The last two values are what -1 and -2 become as unsigned, so a careless comparison with an
  // unmatched binding's code would fire it. 121 lies between the codes for F9 and F11.
  for (unsigned code : {121u, 0u, 255u, 4294967295u, 4294967294u}) {
    press(code);
    vt.frame();
    release(code);
    vt.frame();
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(KeyManagerTest, SeveralBindingsMayShareAKey) {
  bind("Left", "Left Arrow");
  bind("Turn", "Left Arrow");
  press(37);
  vt.frame();
  // One binding goes through all its phases before the next one starts, so the result is not both
  // downs followed by both holds.
  EXPECT_EQ(log, (std::vector<std::string>{"Left down", "Left hold", "Turn down", "Turn hold"}));
}

TEST_F(KeyManagerTest, TheBufferCollectsTypedCharacters) {
  keys.EnableBuffer = true;
  int changes = 0;
  keys.OnBufferChange = [&] { ++changes; };
  auto type = [&](unsigned code, unsigned ch) {
    press(code, ch);
    release(code, ch);
  };
  // No frame is stepped in this test: the buffer must follow the key events directly.
  type(65, 'a');
  type(66, 'b');
  type(8, 8);  // backspace
  type(67, 'c');
  EXPECT_EQ(keys.Buffer(), "ac");
  // Backspace counts as a change too, so four keys give four notifications.
  EXPECT_EQ(changes, 4);

  press(65, 'a');  // held: the repeats are not buffered
  press(65, 'a');
  press(65, 'a');
  release(65, 'a');
  type(32, ' ');
  type(13, 13);  // enter, shift, escape and tab add nothing
  type(16, 0);
  type(27, 27);
  type(9, 9);
  type(222, 0xE9);  // é
  EXPECT_EQ(keys.Buffer(), "aca é");
  // Entries are counted by character: a, c, a, space and é make 5, although é takes two bytes in
  // the joined string.
  EXPECT_EQ(keys.TextBuffer.size(), 5u);
  keys.ClearBuffer();
  EXPECT_EQ(keys.Buffer(), "");

  type(8, 8);  // backspace on an empty buffer
  EXPECT_EQ(keys.Buffer(), "");
}

TEST_F(KeyManagerTest, AfterFlushNothingRunsAndResumeListensAgain) {
  bind("Jump", "Spacebar");
  keys.Flush();
  EXPECT_TRUE(keys.Map().empty());
  EXPECT_FALSE(keys.Running());
  bind("Late", "Spacebar");  // bound while stopped: nothing is heard
  press(32, 32);
  vt.frame();
  EXPECT_TRUE(log.empty());
  // Lets go of the key before listening resumes, so that the press below is a fresh one. The
  // binding added while stopped is kept and works from then on.
  release(32, 32);
  keys.Resume();
  EXPECT_TRUE(keys.Running());
  press(32, 32);
  vt.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Late down", "Late hold"}));
}

TEST_F(KeyManagerTest, AHandlerMayRemoveBindingsAndFlush) {
  keys.Add("A", "Spacebar", [&] {
    log.push_back("A down");
    // B is removed while the pass that would reach it is running. Its slot is emptied and skipped,
    // and C must still get its turn.
    keys.Remove(*keys.Map().at("B"));
  });
  bind("B", "Spacebar");
  bind("C", "Spacebar");
  press(32, 32);
  vt.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"A down", "C down", "C hold"}));
  EXPECT_EQ(keys.Map().size(), 2u);  // the emptied slot is gone after the pass

  log.clear();
  // Replaces A with a binding whose up handler is null, which is allowed: the release that follows
  // logs only C.
  keys.Add(
      "A", "Spacebar", [&] { keys.Flush(); }, nullptr, [&] { log.push_back("A hold"); });
  release(32, 32);
  vt.frame();
  press(32, 32);
  vt.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"C up", "A hold"}));  // A's own hold still runs, C is gone
  EXPECT_TRUE(keys.Map().empty());
  EXPECT_FALSE(keys.Running());
}

TEST_F(KeyManagerTest, TakesTheKeyboardFocusAndStopsListeningWhenDestroyed) {
  EXPECT_EQ(vt.stage->focus(), vt.stage.get());
  EXPECT_EQ(keys.targetStage(), vt.stage.get());
  {
    // A second manager on the same stage, gone at the end of the block while the stage lives on;
    // its destructor has to take its listeners off.
    KeyManager level(*vt.stage);
    level.Add("Jump", "Spacebar", [&] { log.push_back("level"); });
  }
  press(32, 32);
  vt.frame();  // the level's manager is gone: no dangling handler runs
  EXPECT_TRUE(log.empty());
}

TEST_F(KeyManagerTest, AManagerDestroyedByAnotherOnesHandlerIsNotCalledThatFrame) {
  // Held by pointer so that a handler can destroy it. The fixture's manager listened first, so its
  // pass runs earlier in the same frame.
  auto level = std::make_unique<KeyManager>(*vt.stage);
  level->Add("Jump", "Spacebar", [&] { log.push_back("level"); });
  keys.Add("Quit", "Enter", [&] { level.reset(); });
  press(13);
  press(32, 32);
  vt.frame();  // the game's pass ends the level's manager, which listens later on the stage
  EXPECT_FALSE(level);
  EXPECT_TRUE(log.empty());
}

TEST_F(KeyManagerTest, FramesAllocateNothing) {
  int holds = 0;
  keys.Add(
      "Mute", "m", [] {}, [] {}, [&] { ++holds; });
  // A binding without handlers: pressing its key below must be harmless and still allocate
  // nothing.
  keys.Add("Jump", "Spacebar");
  press(77, 'm');
  vt.frame();
  // Counting starts after one full frame with the key down, leaving setup and first-use
  // allocations out. It covers holding, a release and a press of another key.
  testsupport::AllocationCounter count;
  vt.frames(50);
  release(77, 'm');
  press(32, 32);
  vt.frames(5);
  EXPECT_EQ(count.allocations(), 0u);
  // One hold before counting and 50 during it; the frames after the release add none.
  EXPECT_EQ(holds, 51);
}
