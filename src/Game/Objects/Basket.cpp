/*
 * Takes the shared "Basket" timeline at construction, which throws when no symbol library is set.
 */
#include "Game/Objects/Basket.hpp"

#include "Game/Objects/GameArt.hpp"

Basket::Basket() { setTimeline(GameArt::Timeline("Basket")); }
