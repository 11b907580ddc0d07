#pragma once
// A basketball net in the sky. A falling ladybug dropped through its hoop scores
// Score_BasketBallNet (300) times the multiplier; after three baskets the net fades out. Off
// centre, the ladybug bounces off the rim. Between baskets it needs 500 ms to be charged again.

#include "Game/Objects/PickableItem.hpp"
#include "Game/Objects/Rechargeable.hpp"

class BasketBallNet : public PickableItem, public Rechargeable {
 public:
  int Life = 3;  ///< baskets left before the net is used up
};
