#pragma once
// The sky behind everything: drawn at its own coordinates whatever the camera does (position,
// rotation and scale locked) and frozen after its first update. Depth 0 in "Back".

#include "Engine/Objects/GameObject.hpp"

class Sky : public GameObject {
 public:
  /// Locks position, rotation and scale; frozen after the next update.
  Sky();
};
