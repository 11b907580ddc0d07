#pragma once
// Checks a point against where it should be, to the last few bits of a double: for tests of
// moves that are exact on paper (push-outs, sticks, bounces).

#include <gtest/gtest.h>

#include "Runtime/Core/Point.hpp"

namespace testsupport {

inline void expectPoint(const rt::Point& got, const rt::Point& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

}  // namespace testsupport
