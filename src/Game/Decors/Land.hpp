#pragma once
// The shore: scrolls with the camera, never turned or rescaled. Depth 1 in "Back".

#include "Engine/Objects/GameObject.hpp"

class Land : public GameObject {
 public:
  /// Locks rotation and scale.
  Land();
};
