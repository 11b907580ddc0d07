/*
 * Starts the feathers first, then the inherited fade that ends in removal.
 */
#include "Game/Objects/Bird.hpp"

#include "Game/Particles/BirdFeathers.hpp"

void Bird::Disappear() {
  BirdFeathers(std::static_pointer_cast<GameObject>(self())).Start();
  FlyingCreature::Disappear();
}
