#pragma once
// The mark of a flower: whatever carries it counts for the level's flower total and is
// gathered by the ladybug as a flower. It has nothing else.

class IFlower {
 public:
  virtual ~IFlower() = default;
};
