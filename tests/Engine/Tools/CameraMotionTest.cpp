// Camera motion: following, travelling to a point with an arrival callback, constraints.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Tools/Camera2D.hpp"

using enginetest::Scene;
using rt::Point;

namespace {

// Tests drive the camera that Scene provides as cam. Setting a field or starting a trip moves
// nothing until frame() or frames() runs. A frame without an argument lasts 25 ms, so a speed of
// 0.3 units per ms covers 7.5 units in it.
struct CameraMotion : Scene {
  /// The constraints the game sets: the view rises up to 1000 units and never sinks or slides.
  void gameConstraints() { cam->Constrains = Camera2D::Constraints{.left = 1, .top = -1000, .right = 1, .down = 1}; }
};

}  // namespace

// ---- following

struct NormalFollowCase {
  const char* name;
  Point object;
  bool constrained;
  Point expect;
};

// The camera position is the object's position minus the screen centre (400, 300), so (1000, 700)
// gives (600, 400). With the game's constraints, left and right are both 1 and pin x, while y
// stays between -1000 and 1: -300 - 300 = -600 passes, but -5300 is raised to -1000.
TEST_F(CameraMotion, NormalFollowCentresTheObjectWithinTheConstraints) {
  const NormalFollowCase cases[] = {
      {"free camera", {1000, 700}, false, {600, 400}},
      {"clamped by the game's constraints", {1000, 700}, true, {1, 1}},
      {"rising within the constraints", {400, -300}, true, {1, -600}},
      {"held at the top bound", {400, -5000}, true, {1, -1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cam->Flush();
    // All cases share one camera, so the constraints of one case must be dropped before the next
    // one runs.
    cam->Constrains.reset();
    if (c.constrained) gameConstraints();
    auto o = add(c.object);
    cam->AttachTo(o);
    EXPECT_EQ(cam->GetAttachedObject(), o);
    frame();
    EXPECT_EQ(cam->Pos, c.expect);
    if (!c.constrained) {
      EXPECT_DOUBLE_EQ(o->x(), 400);
      EXPECT_DOUBLE_EQ(o->y(), 300) << "the followed object is shown at the centre";
    }
  }
}

// Zoom divides only the half screen, giving 200 and 150 instead of 400 and 300. The offset is
// subtracted at full size, so the camera ends at (750, 570).
TEST_F(CameraMotion, NormalFollowSubtractsTheOffsetAndDividesByZoom) {
  auto o = add({1000, 700});
  cam->desiredPositionOffset = {50, -20};
  cam->Zoom = 2;
  cam->AttachTo(o);
  frame();
  EXPECT_EQ(cam->Pos, Point(1000 - 200 - 50, 700 - 150 + 20));
}

// The pull is 0.02 per unit of displacement, and damping is 0.005 times the camera's velocity
// relative to the object's. Force over Mass is added to the velocity without the frame time; only
// the position step multiplies by it.
TEST_F(CameraMotion, SpringFollowPullsTheCameraTowardTheObject) {
  auto o = add({1000, 700});
  o->Velocity = {1, 0};
  o->isPaused = true;  // keep the object still; only its velocity enters the damping
  cam->Type = "Spring";
  cam->AttachTo(o);
  frame(25);
  // displacement (-600, -400); force = 0.02 * 600 + 0.005 * 1 = 12.005 and 8; over Mass 40.
  EXPECT_NEAR(cam->Velocity.x, 12.005 / 40, 1e-12);
  EXPECT_NEAR(cam->Velocity.y, 8.0 / 40, 1e-12);
  // 12.005 / 40 = 0.300125 units per ms, which over 25 ms moves the camera 7.503125 units.
  EXPECT_NEAR(cam->Pos.x, 12.005 / 40 * 25, 1e-9);
  EXPECT_NEAR(cam->Pos.y, 5, 1e-9);
  // The next frame starts from the moved camera and keeps the velocity it gathered.
  const double vx = cam->Velocity.x;
  const double fx = -0.02 * (cam->Pos.x - 600) - 0.005 * (vx - 1);
  frame(25);
  EXPECT_NEAR(cam->Velocity.x, vx + fx / 40, 1e-12);
}

// An attached object also holds back free drift. Velocity (1, 1) would otherwise carry the camera
// 75 units on each axis in three frames.
TEST_F(CameraMotion, AnUnknownFollowModeLeavesTheCameraStill) {
  auto o = add({1000, 700});
  cam->Type = "Cinematic";
  cam->Velocity = {1, 1};
  cam->AttachTo(o);
  frames(3);
  EXPECT_EQ(cam->Pos, Point(0, 0));
}

// Detaching clears the velocity but keeps the position reached. The object is then moved so that a
// camera still following it would go to (-400, -300).
TEST_F(CameraMotion, DetachStopsFollowingAndTheCamera) {
  auto o = add({1000, 700});
  cam->AttachTo(o);
  frame();
  cam->Velocity = {1, 1};
  cam->Detach();
  EXPECT_EQ(cam->GetAttachedObject(), nullptr);
  EXPECT_EQ(cam->Velocity, Point(0, 0));
  o->Pos = {0, 0};
  frame();
  EXPECT_EQ(cam->Pos, Point(600, 400));
}

TEST_F(CameraMotion, AFollowedObjectThatDiesIsForgotten) {
  auto o = add({1000, 700});
  cam->AttachTo(o);
  frame();
  o->Remove();
  // The test's own reference must go too, since it would keep the object alive after Remove().
  o.reset();
  frame();
  EXPECT_EQ(cam->GetAttachedObject(), nullptr);
  EXPECT_EQ(cam->Pos, Point(600, 400));
}

// ---- travelling

TEST_F(CameraMotion, MoveToTravelsAtSpeedAndCallsBackOnceOnArrival) {
  gameConstraints();
  // Starting on the pinned x makes the trip purely vertical and exactly 500 units long.
  cam->Pos = {1, 1};
  int arrivals = 0;
  int frameOfArrival = 0;
  cam->MoveTo(Point{1, -499}, [&] { ++arrivals; });
  EXPECT_TRUE(cam->IsMovingTo());
  EXPECT_NEAR(cam->Velocity.y, -0.3, 1e-12);
  // 7.5 units a frame: 66 frames bring the remaining 500 below 10.
  for (int f = 1; f <= 80; ++f) {
    frame(25);
    // Only the first frame with an arrival is recorded. The loop runs on to frame 80 to show that
    // the callback does not fire again.
    if (arrivals && !frameOfArrival) frameOfArrival = f;
  }
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(frameOfArrival, 66);
  // After 65 frames 12.5 units remain, after 66 only 5. The camera stops there, at y = -494, and
  // is not moved onto the target.
  EXPECT_NEAR(cam->Pos.y, 1 - 66 * 7.5, 1e-9);
  EXPECT_EQ(cam->Velocity, Point(0, 0));
  EXPECT_FALSE(cam->IsMovingTo());
}

// The target is about 5.8 units away, inside the 10-unit arrival circle. Arrival is still reported
// by a frame and not from within MoveTo.
TEST_F(CameraMotion, MoveToNearbyArrivesOnTheNextFrame) {
  cam->Pos = {100, 100};
  int arrivals = 0;
  cam->MoveTo(Point{105, 103}, [&] { ++arrivals; });
  frame();
  EXPECT_EQ(arrivals, 1);
  frames(3);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(CameraMotion, MoveToOutsideTheConstraintsTravelsToTheClampedPoint) {
  gameConstraints();
  Point target{300, -2000};
  cam->MoveTo(target);
  EXPECT_EQ(target, Point(1, -1000)) << "the caller's point is clamped in place";
  // 200 frames allow 1500 units of travel, more than enough for the clamped target. The y check
  // allows 10 units because a trip ends anywhere inside the arrival circle.
  frames(200);
  EXPECT_NEAR(cam->Pos.y, -1000, 10);
  EXPECT_EQ(cam->Pos.x, 1);
}

// Arrival does not discard the callback, so a later trip without one runs it again. Code that
// wants it only once has to replace it or cancel.
TEST_F(CameraMotion, ASecondMoveToWithoutCallbackKeepsTheFirstCallback) {
  int first = 0;
  cam->MoveTo(Point{0, 50}, [&] { ++first; });
  frames(40);
  EXPECT_EQ(first, 1);
  cam->MoveTo(Point{0, 0});
  frames(40);
  EXPECT_EQ(first, 2);
}

// The inner MoveTo replaces the callback that is running at that moment. The first trip has to be
// over before its callback is called, or ending it afterwards would stop the new one.
TEST_F(CameraMotion, ACallbackMayStartTheNextTrip) {
  std::vector<std::string> legs;
  cam->MoveTo(Point{0, -100}, [&] {
    legs.push_back("up");
    cam->MoveTo(Point{0, 0}, [&] { legs.push_back("down"); });
  });
  frames(100);
  EXPECT_EQ(legs, (std::vector<std::string>{"up", "down"}));
}

TEST_F(CameraMotion, ACancelledTripStopsWhereItIsAndNeverCallsBack) {
  int arrivals = 0;
  cam->MoveTo(Point{0, -300}, [&] { ++arrivals; });
  frames(10);
  const Point stoppedAt = cam->Pos;
  // Ten frames cover about 75 units. Being more than 10 away from the origin also ensures that the
  // return trip below does not start inside its arrival circle.
  ASSERT_LT(stoppedAt.y, -10);
  cam->CancelMoveTo();
  EXPECT_FALSE(cam->IsMovingTo());
  frames(100);
  EXPECT_EQ(cam->Pos, stoppedAt);
  // The dropped callback does not come back with a later trip that brings none.
  cam->MoveTo(Point{0, 0});
  frames(100);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(CameraMotion, LongFramesThatStepOverTheArrivalCircleStillArrive) {
  int arrivals = 0;
  cam->MoveTo(Point{0, -285}, [&] { ++arrivals; });
  // 30 units per 100 ms frame: after 9 frames 15 remain, the 10th ends 15 beyond, outside
  // the 10-unit arrival circle.
  frames(9, 100);
  EXPECT_EQ(arrivals, 0);
  frame(100);
  EXPECT_EQ(arrivals, 1);
  // A trip that steps over its target is put exactly on it, unlike one that ends inside the circle
  // and stays where it is.
  EXPECT_EQ(cam->Pos, Point(0, -285)) << "stopped at the destination it passed";
  frames(5, 100);
  EXPECT_EQ(cam->Pos, Point(0, -285));
}

// The object sits at the screen centre, so following keeps the camera at (0, 0) and any movement
// would have to come from the trip.
TEST_F(CameraMotion, MoveToDoesNotAdvanceWhileFollowing) {
  auto o = add({400, 300});
  cam->AttachTo(o);
  int arrivals = 0;
  cam->MoveTo(Point{0, -500}, [&] { ++arrivals; });
  frames(100);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(cam->Pos, Point(0, 0));
}

// Without the cap, the 3000 ms frame would move the camera 900 units.
TEST_F(CameraMotion, CameraMotionUsesTheCappedStep) {
  cam->Velocity = {0.3, 0};
  frame(3000);
  EXPECT_DOUBLE_EQ(cam->Pos.x, 30) << "100 ms at 0.3 units per ms";
}

// ---- constraints

TEST_F(CameraMotion, ConstraintsHoldThePositionFromTheNextFrame) {
  gameConstraints();
  cam->Pos = {0, 300};
  // The velocity points out of the bounds on both axes, so it has to be cleared along with the
  // clamp, or the same frame would drift the camera out again.
  cam->Velocity = {-1, 1};
  auto o = add({400, 300});
  frame();
  EXPECT_EQ(cam->Pos, Point(1, 1));
  EXPECT_EQ(cam->Velocity, Point(0, 0));
  EXPECT_TRUE(cam->LockedByConstrain);
  EXPECT_DOUBLE_EQ(o->x(), 399) << "objects are placed under the constrained camera";

  cam->Pos = {1, -500};
  frame();
  EXPECT_TRUE(cam->LockedByConstrain) << "x lies on the left and right bound";
  // With wider bounds x = 1 lies strictly between them, as y = -500 already does, so no bound is
  // touched and the flag clears.
  cam->Constrains->left = -10;
  cam->Constrains->right = 10;
  frame();
  EXPECT_FALSE(cam->LockedByConstrain);
}

// The zeros are written into Constrains itself, so the former right and lower bounds of 100 are
// lost. The position (50, 50) is then clamped to (0, 0).
TEST_F(CameraMotion, LockedForcesTheRightAndLowerBoundsToZero) {
  cam->Constrains = Camera2D::Constraints{.left = -100, .top = -100, .right = 100, .down = 100};
  cam->Locked = true;
  cam->Pos = {50, 50};
  frame();
  EXPECT_EQ(cam->Constrains->right, 0);
  EXPECT_EQ(cam->Constrains->down, 0);
  EXPECT_EQ(cam->Pos, Point(0, 0));
}

TEST_F(CameraMotion, StaticGameAndBypassSkipTheConstraints) {
  gameConstraints();
  cam->StaticGame = true;
  cam->Pos = {0, 300};
  cam->Velocity = {1, 0};
  frame();
  EXPECT_EQ(cam->Pos, Point(0, 300)) << "no drift and no constraints in a static game";
  cam->StaticGame = false;
  cam->BypassConstrains = true;
  // The velocity is cleared so that only a constraint could move the camera in this frame.
  cam->Velocity = {};
  frame();
  EXPECT_EQ(cam->Pos, Point(0, 300));
}

// Constrains is optional, and asking for a clamp while it is empty is reported as a logic error.
TEST_F(CameraMotion, ValidateCoordClampsInOrderAndNeedsConstraints) {
  Point p{5, 5};
  EXPECT_THROW(cam->ValidateCoord(p), std::logic_error);
  gameConstraints();
  p = {-50, 20};
  cam->ValidateCoord(p);
  EXPECT_EQ(p, Point(1, 1));
}

// ---- the rest of the camera's offer

TEST_F(CameraMotion, FollowAimsFromTheScreenCentreAtMostAtSpeed) {
  // From the centre (400, 300) the way is (300, 400), and the default Speed of 0.3 is split along
  // it.
  cam->Follow({700, 700});  // 500 away along (0.6, 0.8)
  EXPECT_NEAR(cam->Velocity.x, 0.18, 1e-12);
  EXPECT_NEAR(cam->Velocity.y, 0.24, 1e-12);
  cam->Speed = 100;
  cam->Follow({430, 340});  // 50 away: not more than Speed
  EXPECT_EQ(cam->Velocity, Point(0, 0));
  cam->Speed = 0.3;
  cam->Follow({400.2, 300});  // the distance cut to a whole number is 0
  EXPECT_EQ(cam->Velocity, Point(0, 0));
}

// The horizontal target is the midpoint less half the screen, while y keeps the camera's own
// value: aiming at the midpoint's y would give a vertical velocity here. Objects 200 apart start a
// trip, objects 10 apart stop the camera. The call also overwrites Speed.
TEST_F(CameraMotion, FollowGroupTravelsToTheMidpointOrHolds) {
  GameObject a, b;
  a.Pos = {100, 0};
  b.Pos = {300, 0};
  cam->Pos = {0, 50};
  cam->FollowGroup(a, b);
  EXPECT_EQ(cam->Speed, 13);
  EXPECT_TRUE(cam->IsMovingTo());
  EXPECT_NEAR(cam->Velocity.x, -13, 1e-12) << "toward x = 200 - 400";
  EXPECT_NEAR(cam->Velocity.y, 0, 1e-12);
  b.Pos = {110, 0};
  cam->FollowGroup(a, b);
  EXPECT_EQ(cam->Velocity, Point(0, 0));
}

TEST_F(CameraMotion, DefaultParametersResetTheView) {
  auto o = add({1000, 700});
  cam->AttachTo(o);
  cam->Pos = {5, 5};
  cam->Zoom = 3;
  cam->Velocity = {1, 1};
  cam->DefaultParameters();
  EXPECT_EQ(cam->Pos, Point(0, 0));
  EXPECT_EQ(cam->Zoom, 1);
  EXPECT_EQ(cam->Velocity, Point(0, 0));
  EXPECT_EQ(cam->GetAttachedObject(), nullptr);
  EXPECT_EQ(cam->State, "Still");
}

// The angle is the clock divided by the second argument, 250 / 100 = 2.5 radians, and the first
// argument scales the velocity.
TEST_F(CameraMotion, WanderCirclesWithTheClock) {
  frame(250);
  cam->Wander(5, 100);
  EXPECT_NEAR(cam->Velocity.x, std::sin(2.5) * 5, 1e-12);
  EXPECT_NEAR(cam->Velocity.y, std::cos(2.5) * 5, 1e-12);
}

TEST_F(CameraMotion, ZoomTweensEaseOutStronglyOverSeconds) {
  cam->ZoomIn(1, 1.0);
  frames(20);  // half a second: 1 - 0.5^5 of the way
  EXPECT_NEAR(cam->Zoom, 1 + (1 - std::pow(0.5, 5)), 1e-9);
  frames(20);
  EXPECT_DOUBLE_EQ(cam->Zoom, 2);
  cam->ZoomOut(0.5, 0.5);
  frames(30);
  EXPECT_DOUBLE_EQ(cam->Zoom, 1.5);
}

// The kick of 12 applies within the call, before a frame runs. The view eases back over 8 frames
// to 40, not 40.7, because the fraction is dropped at the start.
TEST_F(CameraMotion, ShotSimKicksUpAndEasesBackOverItsFrames) {
  cam->Pos = {0, 40.7};
  int ended = 0;
  cam->ShotSim(12, 8, [&] { ++ended; });
  EXPECT_DOUBLE_EQ(cam->Pos.y, 40 - 12) << "from the position cut to whole units";
  frames(4);
  EXPECT_GT(cam->Pos.y, 28);
  EXPECT_LT(cam->Pos.y, 40);
  EXPECT_EQ(ended, 0);
  frames(4);
  EXPECT_DOUBLE_EQ(cam->Pos.y, 40);
  EXPECT_EQ(ended, 1);
  frames(4);
  EXPECT_EQ(ended, 1);
}
