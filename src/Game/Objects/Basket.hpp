#pragma once
// Pemmy's basket on the shore: an editor-drawn game object without behaviour of its own. The
// ladybug bumps it once (from level 6 on) and the heroine steers every fetched ladybug into it,
// where it fades out. The level places it at (50, 430), depth 2, in the "Back" layer.

#include <string>

#include "Engine/Objects/GameObject.hpp"

class Basket : public GameObject {
 public:
  /// The basket with the art of the symbol "Basket".
  Basket();

  [[nodiscard]] std::string className() const override { return "Basket"; }
};
