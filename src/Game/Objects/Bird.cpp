#include "Game/Objects/Bird.hpp"

#include "Game/Particles/BirdFeathers.hpp"

void Bird::Disappear() {
  std::make_shared<BirdFeathers>(std::static_pointer_cast<GameObject>(self()))->Start();
  FlyingCreature::Disappear();
}
