/*
 * Cuts the flower off from inherited per-frame work by not calling the base update.
 */
#include "Game/Objects/Flower.hpp"

void Flower::Update(double /*step*/) {}
