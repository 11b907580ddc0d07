/*
 * Checks how a physics object turns forces and impulses into motion, and how it manages its debug
 * surface and the bitmap taken on joining a camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Physics/PhysicsObject.hpp"

using enginetest::Scene;

// Both calls divide by Mass: a force of 2 on mass 4 sets 0.5, and an impulse of 2 takes the
// velocity from 1 to 1.5.
TEST(PhysicsObject, ForcesReplaceTheAccelerationAndImpulsesAddToVelocity) {
  PhysicsObject p;
  EXPECT_EQ(p.Mass, 1);
  EXPECT_EQ(p.friction, 0);
  p.Mass = 4;
  p.Acceleration = {9, 9};
  p.ApplyForce(2, 0);
  EXPECT_EQ(p.Acceleration, (rt::Point{0.5, 0}));  // replaced, not added
  p.Velocity = {1, 1};
  p.ApplyImpulse(2, 0);
  EXPECT_EQ(p.Velocity, (rt::Point{1.5, 1}));
  p.ApplyImpulse(2, -4);
  EXPECT_EQ(p.Velocity, (rt::Point{2, 0}));
  EXPECT_DOUBLE_EQ(p.Impulse(), 4 * 2);  // Mass times speed
}

TEST(PhysicsObject, DebugDrawAddsOneDrawingChildAndTakesItOff) {
  PhysicsObject p;
  p.EnableDebugDraw(true);
  ASSERT_TRUE(p.DebugDraw);
  EXPECT_EQ(p.numChildren(), 1u);
  p.EnableDebugDraw(true);  // a fresh surface replaces the old one
  EXPECT_EQ(p.numChildren(), 1u);
  EXPECT_EQ(p.getChildAt(0), p.DebugDraw.get());
  p.EnableDebugDraw(false);
  EXPECT_FALSE(p.DebugDraw);
  EXPECT_EQ(p.numChildren(), 0u);
  p.EnableDebugDraw(false);  // nothing to take off
  EXPECT_EQ(p.numChildren(), 0u);
}

// The bitmap does not exist until the object joins, so the shape must be drawn first. Its size
// comes from the drawn bounds, 30 by 20.
TEST_F(Scene, PhysicsObjectTakesASnapshotOfItsLookWhenItJoinsTheCamera) {
  auto p = std::make_shared<PhysicsObject>();
  p->graphics().beginFill(0x44AA44);
  p->graphics().drawRect(-15, -10, 30, 20);
  p->graphics().endFill();
  EXPECT_FALSE(p->bitmapData);
  cam->Add(p);
  ASSERT_TRUE(p->bitmapData);
  EXPECT_EQ(p->bitmapData->width(), 30);
  EXPECT_EQ(p->bitmapData->height(), 20);
  EXPECT_EQ(p->Cam, cam.get());  // the base's part of joining still happened
}
