#pragma once
// Plays a recipe through the synthesiser: every note of every layer into one buffer, then the
// sound's eq, echo and room. What comes out is still raw: Finish joins, fades and levels it.

#include <cstddef>
#include <vector>

#include "Recipe.hpp"

namespace soundgen {

struct Buffer {
  int channels = 1;
  std::vector<float> left;   // the only channel of a mono sound
  std::vector<float> right;  // empty when mono
  [[nodiscard]] std::size_t frames() const { return left.size(); }
};

/// The sound, rendered until its last note has rung out (or its length, if later) plus its
/// tail. For a loop, what lies past the loop length is the ring that Finish folds back onto
/// the start.
Buffer render(const Sound& sound);

}  // namespace soundgen
