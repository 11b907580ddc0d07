#pragma once
// A heart-shaped teleport. Teleports come in pairs (the level links them): a ladybug flying
// into one comes out at its Exit with its velocity unchanged, and the exit is inert for 500 ms
// so that the ladybug is not sent straight back. The entry stays charged.

#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Game/Objects/Rechargeable.hpp"

class HeartTeleport : public GameObject, public Rechargeable {
 public:
  /// Where a ladybug entering this teleport comes out; none until the level links the pair.
  /// Held weakly: the two of a pair point at each other.
  std::weak_ptr<HeartTeleport> Exit;
};
