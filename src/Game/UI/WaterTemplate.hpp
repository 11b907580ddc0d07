#pragma once
// Where a screen's art wants a live strip of water: the main menu finds these placeholders
// among its children and puts an animated Water2D in the place and depth of each.

#include <string>

#include "Runtime/Display/MovieClip.hpp"

class WaterTemplate : public rt::MovieClip {
 public:
  [[nodiscard]] std::string className() const override { return "WaterTemplate"; }
};
