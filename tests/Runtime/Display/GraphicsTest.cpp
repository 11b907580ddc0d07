/*
 * Checks how a Graphics object turns path data and drawing calls into shapes, mostly through the
 * bounds it reports. Path text that cannot be parsed must leave the drawing empty and explain
 * where reading stopped.
 */
#include <gtest/gtest.h>

#include "Runtime/Display/Graphics.hpp"

using namespace rt;

TEST(GraphicsTest, SvgPathsParseAbsoluteRelativeAndArcs) {
  Graphics g;
  g.beginFill(0xff0000);
  // Z returns to (10, 10), so the relative m0 40 starts at (10, 50). The l ends at (20, 60), and
  // c, s, q, t and a each move on by 10 to reach x = 70.
  ASSERT_TRUE(
      g.drawSvgPath("M10 10 h20 v20 H10 Z m0 40 l10 10 c0 10 10 10 10 0 s10 -10 10 0 q5 5 10 0 t10 0 a5 5 0 0 1 10 0"));
  g.endFill();
  const Rect b = g.bounds();
  EXPECT_DOUBLE_EQ(b.x, 10);
  EXPECT_DOUBLE_EQ(b.y, 10);
  EXPECT_NEAR(b.right(), 70, 1e-9);  // the arc ends the path at x = 70
  EXPECT_GT(b.bottom(), 60);
}

TEST(GraphicsTest, SvgSyntaxErrorsNameThePositionAndDrawNothing) {
  struct Case {
    const char* data;
    const char* error;
  };
  // Positions count from 1. "M10" has three characters and fails at 4, just past its end; the arc
  // fails at its flag 2, character 13.
  const Case cases[] = {
      {"10 10", "expected a path command at character 1"},
      {"M10", "expected 2 numbers after M at character 4"},
      {"M0 0 C1 2 3", "expected 6 numbers after C at character 12"},
      {"M0 0 X5", "unknown path command at character 7"},
      {"M0 0 A5 5 0 2 1 3 3", "expected rx ry angle large-arc sweep x y after A at character 13"},
  };
  for (const Case& c : cases) {
    Graphics g;
    std::string err;
    EXPECT_FALSE(g.drawSvgPath(c.data, &err)) << c.data;
    EXPECT_EQ(err, c.error) << c.data;
    EXPECT_TRUE(g.empty()) << c.data;
  }
}

TEST(GraphicsTest, BoundsIncludeStrokesAndCurveExtremes) {
  Graphics g;
  g.lineStyle(4, 0);
  g.moveTo(0, 0);
  g.curveTo(50, 100, 100, 0);  // the curve's lowest point is y = 50
  const Rect b = g.bounds();
  // Half of the 4 wide stroke lies outside the curve: 50 + 2 = 52.
  EXPECT_NEAR(b.bottom(), 52, 1e-9);
  EXPECT_NEAR(b.x, -2, 1e-9);
  const auto v = g.version();
  // The bounds were already read once, so they must be worked out again: 200 + 2 = 202.
  g.lineTo(200, 0);
  EXPECT_GT(g.version(), v);
  EXPECT_NEAR(g.bounds().right(), 202, 1e-9);
}
