/*
 * Checks how a bank played at a game object takes its pan and volume from where that object stands
 * before the camera. Play with an object puts the bank on the list of the mixer's listener, and
 * the listener's pass, run by the rig's frames, writes the placement into the bank, so a test
 * steps a frame before it reads one. Banks leave the list when they stop, when their object is
 * gone, or after one placement if locked. The last tests cover a muted channel, a moved camera and
 * a mixer without a listener.
 */
#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Sound/Listener2D.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/LogCapture.hpp"

using soundtest::SoundRig;

namespace {

// A camera at (0, 0) on the 800 x 600 screen, a mixer with a listener, an effects channel at
// 0.8 and a bank on it.
struct Placed {
  explicit Placed(SoundRig& rig)
      : root(std::make_shared<rt::Sprite>()), mixer(nullptr), channel(0.8, 0, 10, &mixer), bank(channel) {
    rig.vt.stage->addChild(root);
    cam = std::make_unique<Camera2D>(root);
    mixer.Listener = std::make_shared<Listener2D>(cam.get());
    Sample::Create("tone", bank);
    // Looping keeps the tone sounding through however many frames a test steps, so a bank leaves
    // the listener only when the test makes it.
    bank.Loop(true);
  }
  // The caller must hold the returned pointer as long as the sound should follow the object, since
  // playing a bank does not keep it alive. The default depth of 1 leaves the channel's volume
  // unreduced.
  static std::shared_ptr<GameObject> at(double x, double z = 1) {
    auto o = std::make_shared<GameObject>();
    o->Pos = {x, 300};
    o->Z = z;
    return o;
  }
  std::shared_ptr<rt::Sprite> root;
  // Declared before the mixer so that it is destroyed after it: the listener the mixer holds works
  // from this raw camera pointer.
  std::unique_ptr<Camera2D> cam;
  SndMixer mixer;
  SndChannel channel;
  SoundBank bank;
};

}  // namespace

TEST(Listener2D, PansByTheObjectsSideAndLowersTheVolumeWithItsDepth) {
  struct Case {
    double x, z, pan, volume;
  };
  // The listener stands at x 400, so the pan is (x - 400) / 400: x 200 gives -0.5, and 1200 gives
  // 2 before the clamp. Depths up to 20 keep the channel's 0.8, and the deeper rows fit 0.8 * 20 /
  // z, so 40 gives 0.4 and 80 gives 0.2.
  const Case cases[] = {
      {0, 1, -1, 0.8},      {400, 1, 0, 0.8},  {800, 1, 1, 0.8},  {1200, 1, 1, 0.8},  // 2 clamped to 1
      {200, 20, -0.5, 0.8}, {400, 40, 0, 0.4}, {400, 80, 0, 0.2}, {600, 0.5, 0.5, 0.8},
  };
  SoundRig rig("listener", {{"tone", 3000}});
  Placed p(rig);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    auto object = Placed::at(c.x, c.z);
    p.bank.Play(object);
    rig.frame();
    EXPECT_NEAR(p.bank.Pan(), c.pan, 1e-9);
    EXPECT_NEAR(p.bank.Volume(), c.volume, 1e-9);
    EXPECT_NEAR(p.bank.CurrentSample->Channel.pan(), c.pan, 1e-6);
    p.bank.Stop();
  }
}

TEST(Listener2D, ASoundOnTheLeftIsHeardOnTheLeft) {
  SoundRig rig("listener-side", {{"tone", 3000}});
  Placed p(rig);
  auto left = Placed::at(100);
  p.bank.Play(left);
  rig.frames(3);
  EXPECT_GT(p.bank.LeftPeak(), 0.05);
  EXPECT_LT(p.bank.RightPeak(), p.bank.LeftPeak() * 0.5);
}

TEST(Listener2D, FollowsItsObjectUnlessThePositionIsLockedAtTheStart) {
  SoundRig rig("listener-follow", {{"tone", 3000}});
  Placed p(rig);
  SoundBank locked(p.channel);
  Sample::Create("tone", locked);
  locked.Loop(true);
  auto bird = Placed::at(200);
  auto fish = Placed::at(200);
  p.bank.Play(bird);
  locked.Play(fish, true);
  rig.frame();
  EXPECT_NEAR(locked.Pan(), -0.5, 1e-9);
  bird->Pos.x = 600;
  fish->Pos.x = 600;
  // Depth 40 would halve the volume to 0.4 if the locked bank were placed a second time.
  fish->Z = 40;
  rig.frame();
  EXPECT_NEAR(p.bank.Pan(), 0.5, 1e-9);
  EXPECT_NEAR(locked.Pan(), -0.5, 1e-9) << "placed once, at its first pass";
  EXPECT_NEAR(locked.Volume(), 0.8, 1e-9);
  EXPECT_EQ(p.mixer.Listener->Items().size(), 1u);
}

TEST(Listener2D, StoppedOrGoneBanksLeaveTheListAndAnEmptyListStopsTheUpdater) {
  SoundRig rig("listener-leave", {{"tone", 3000}});
  Placed p(rig);
  Listener2D& listener = *p.mixer.Listener;
  SoundBank other(p.channel);
  Sample::Create("tone", other);
  other.Loop(true);
  auto a = Placed::at(100);
  auto b = Placed::at(700);
  p.bank.Play(a);
  other.Play(b);
  rig.frame();
  EXPECT_EQ(listener.Items().size(), 2u);
  p.bank.Stop();
  b.reset();  // the other bank's object is gone
  rig.frame();
  EXPECT_TRUE(listener.Items().empty());
  EXPECT_FALSE(listener.Running());
  auto c = Placed::at(400);
  p.bank.Play(c);
  EXPECT_TRUE(listener.Running()) << "the next AddItem starts it again";
  rig.frame();
  EXPECT_NEAR(p.bank.Pan(), 0, 1e-9);
}

TEST(Listener2D, BanksOfAMutedChannelStaySilentAndKeepTheirPan) {
  SoundRig rig("listener-muted", {{"tone", 3000}});
  Placed p(rig);
  auto o = Placed::at(100);
  p.bank.Play(o);
  rig.frame();
  // Unmuted, the move to x 700 below would give a pan of 0.75; the unchanged value shows that the
  // listener passes over muted banks.
  p.mixer.Mute(1);
  rig.frames(2);  // the mixer's tick mutes the bank (and gives it the channel's pan)
  const double pan = p.bank.Pan();
  o->Pos.x = 700;
  rig.frames(2);
  EXPECT_DOUBLE_EQ(p.bank.Volume(), 0);
  EXPECT_DOUBLE_EQ(p.bank.Pan(), pan);
}

TEST(Listener2D, ThePanIsMeasuredFromTheCentreOfTheCamerasView) {
  SoundRig rig("listener-camera", {{"tone", 3000}});
  Placed p(rig);
  Listener2D& listener = *p.mixer.Listener;
  // The view's centre is the camera's position plus half the screen: 400 + 400 across and 0 + 300
  // down. Calculate is called directly, so no frame is needed.
  p.cam->Pos = {400, 0};
  listener.Calculate();
  EXPECT_DOUBLE_EQ(listener.Pos.x, 800);
  EXPECT_DOUBLE_EQ(listener.Pos.y, 300);
  // The divisor is the listener's own x: half a screen only while the camera is at x = 0.
  EXPECT_DOUBLE_EQ(listener.CalculatePan({1200, 0}), 0.5);
  // The factor scales the pan: (0 - 800) / 800 * 0.5 is -0.5, where a factor of 1 would give -1.
  listener.DistanceFactor = 0.5;
  EXPECT_DOUBLE_EQ(listener.CalculatePan({0, 0}), -0.5);
  listener.UpdateFrequency(10);
  EXPECT_EQ(listener.UpdateFrequency(), 10u);
}

TEST(Listener2D, AttachingWithoutAListenerPlaysUnplacedWithAWarning) {
  SoundRig rig("listener-none", {{"tone", 3000}});
  SndMixer mixer(nullptr);
  SndChannel channel(0.5, 0.25, 10, &mixer);
  SoundBank bank(channel);
  Sample::Create("tone", bank);
  testsupport::LogCapture logs;
  bank.Play(Placed::at(0));
  EXPECT_NE(logs.text().find("no listener"), std::string::npos);
  EXPECT_TRUE(bank.Playing);
  EXPECT_DOUBLE_EQ(bank.Volume(), 0.5);
}
