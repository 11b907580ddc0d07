/*
 * Plays a small hand-built timeline one tick at a time and checks which frame a clip shows, which
 * parts it holds and when its frame scripts run. The fixture puts one clip on a virtual stage, and
 * each vt.frame() is one tick. Later tests let scripts jump, add clips or remove them in the
 * middle of a tick, where the order of work matters most.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

namespace {

// A five-frame timeline: labels "walk" at 1 and "jump" at 4, a named script on frame 3, and a
// part ("leg", key 7) present on frames 1-3 whose x moves with the frames.
std::shared_ptr<Timeline> walkTimeline(int* legsMade) {
  auto t = std::make_shared<Timeline>();
  t->name = "Walker";
  // The vector counts from 0 but clips and labels count from 1, so frames[2] is frame 3.
  t->frames.resize(5);
  for (int f = 0; f < 3; ++f) {
    TimelinePlacement p;
    // The three placements share one key, and the clip is expected to keep a single leg across
    // them and only move it: x is 0, 10 and 20.
    p.key = 7;
    p.name = "leg";
    p.matrix = Matrix::translation(10.0 * f, 0);
    // Counts each leg made, so a test can tell a kept part from a new one. The counter is held by
    // pointer and must outlive the timeline's use.
    p.create = [legsMade] {
      ++*legsMade;
      return std::make_shared<Shape>();
    };
    t->frames[std::size_t(f)].placements.push_back(p);
  }
  t->frames[2].script = "step";
  t->labels = {{"walk", 1}, {"jump", 4}};
  return t;
}

struct Fixture : ::testing::Test {
  testsupport::VirtualTime vt;
  int legsMade = 0;
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>();
  void SetUp() override {
    clip->setTimeline(walkTimeline(&legsMade));
    vt.stage->addChild(clip);
  }
};

}  // namespace

using MovieClipTest = Fixture;

TEST_F(MovieClipTest, PlaysLoopsAndKeepsPlacedPartsAcrossFrames) {
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(clip->totalFrames(), 5);
  DisplayObject* leg = clip->getChildByName("leg");
  ASSERT_NE(leg, nullptr);
  vt.frame();  // made before this tick: advances
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(clip->getChildByName("leg"), leg) << "the same part is kept from frame to frame";
  EXPECT_DOUBLE_EQ(leg->x(), 10);
  vt.frames(2);
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_EQ(clip->getChildByName("leg"), nullptr) << "a part absent from the frame leaves";
  // From frame 4 to 5 and round to 1, where the leg is placed again.
  vt.frames(2);
  EXPECT_EQ(clip->currentFrame(), 1) << "a playing clip loops";
  EXPECT_EQ(legsMade, 2) << "coming back after a gap makes a new instance";
}

TEST_F(MovieClipTest, ScriptsRunOncePerEntryIncludingGotoAndStop) {
  int steps = 0;
  clip->bindScript("step", [&] { ++steps; });
  clip->gotoAndStop(3);
  EXPECT_EQ(steps, 1);
  clip->gotoAndStop(3);  // staying on the frame is not entering it
  vt.frames(3);          // stopped: no advance
  EXPECT_EQ(steps, 1);
  // Frame 2 has no script; the tick then enters frame 3 and runs "step" a second time.
  clip->gotoAndPlay(2);
  vt.frame();
  EXPECT_EQ(steps, 2);
}

TEST_F(MovieClipTest, LabelsAndCurrentLabel) {
  EXPECT_EQ(clip->frameOfLabel("jump"), 4);
  clip->gotoAndStop("jump");
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_EQ(clip->currentFrameLabel(), "jump");
  // Frame 5 has no label of its own, so currentLabel looks back to frame 4 while currentFrameLabel
  // is empty.
  clip->gotoAndStop(5);
  EXPECT_EQ(clip->currentLabel(), "jump") << "the nearest label before the frame";
  EXPECT_EQ(clip->currentFrameLabel(), "");
  try {
    clip->gotoAndStop("swim");
    FAIL() << "a missing label must throw";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("swim"), std::string::npos);
  }
}

TEST_F(MovieClipTest, GotoInsideAScriptRunsTheNewFramesScriptAfterwards) {
  std::vector<std::string> order;
  clip->bindScript("step", [&] {
    order.push_back("step:start");
    // The frame number changes at once, but the script of frame 4 waits until this one has
    // returned.
    clip->gotoAndStop("jump");
    order.push_back("step:end at " + std::to_string(clip->currentFrame()));
  });
  clip->addFrameScript(4, [&] { order.push_back("jump"); });
  clip->gotoAndPlay(3);
  EXPECT_EQ(order, (std::vector<std::string>{"step:start", "step:end at 4", "jump"}));
  // The stop requested inside the script outlasts the gotoAndPlay that started it.
  EXPECT_FALSE(clip->isPlaying());
}

TEST_F(MovieClipTest, NestedClipsAdvanceOnTheirOwnAndNewClipsWaitOneTick) {
  auto inner = std::make_shared<MovieClip>();
  inner->setTimeline(walkTimeline(&legsMade));
  clip->addChild(inner);
  // Stops only the outer clip; the nested one goes on playing.
  clip->stop();
  vt.frame();
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(inner->currentFrame(), 2);
  auto late = std::make_shared<MovieClip>();
  late->setTimeline(walkTimeline(&legsMade));
  clip->addFrameScript(2, [] {});
  // Made inside a frame script during the tick: it waits for the next tick.
  inner->addFrameScript(3, [&] { clip->addChild(late); });
  // The inner clip enters frame 3 here and its script adds the late clip, which stays on frame 1
  // until the tick after.
  vt.frame();
  EXPECT_EQ(late->currentFrame(), 1);
  vt.frame();
  EXPECT_EQ(late->currentFrame(), 2);
}

TEST_F(MovieClipTest, RemovingAClipFromAScriptDuringTheTickIsSafe) {
  auto other = std::make_shared<MovieClip>();
  other->setTimeline(walkTimeline(&legsMade));
  vt.stage->addChild(other);
  std::weak_ptr<MovieClip> weakOther = other;
  clip->addFrameScript(2, [&] {
    vt.stage->removeChild(*other);
    // The stage has just let go of the clip, so this drops the test's last owning pointer in the
    // middle of the tick.
    other.reset();
  });
  vt.frame();
  EXPECT_TRUE(weakOther.expired());
  // The remaining clip plays on undisturbed: 2 + 3 = 5.
  vt.frames(3);
  EXPECT_EQ(clip->currentFrame(), 5);
}
