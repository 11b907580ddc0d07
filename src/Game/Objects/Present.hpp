#pragma once
// A wrapped present hanging in the sky: worth Score_Present (200) times the multiplier, and
// Pemmy's delight the first time ever. Nothing beyond the item's fade.

#include "Game/Objects/PickableItem.hpp"

class Present : public PickableItem {};
