#include "Game/Particles/FlowerBurst.hpp"

#include <array>
#include <memory>

#include "Game/Objects/Flower.hpp"
#include "Game/Particles/FlowerExplosion.hpp"

namespace {

constexpr ExplosionRecipe withSkin(const char* skin) {
  ExplosionRecipe r = FlowerExplosion::Recipe;
  r.SkinClass = skin;
  return r;
}

// The points take the petals' middle shade; white petals keep white, which the outline carries.
// Each recipe is its own kind of burst, so a finished one waits among the registry's spares for
// the next flower of the same kind.
constexpr std::array<FlowerBurst, 7> kLooks{{
    {"WhiteFlower", withSkin("WhiteFlowerBurst"), 0xFFFFFF},
    {"BlueFlower", withSkin("BlueFlowerBurst"), 0x7DB4FF},
    {"OrangeFlower", withSkin("OrangeFlowerBurst"), 0xFF9A3C},
    {"PinkFlower", withSkin("PinkFlowerBurst"), 0xFF8FB4},
    {"VioletFlower", withSkin("VioletFlowerBurst"), 0xC49AF7},
    {"SunFlower", withSkin("SunFlowerBurst"), 0xFFD23F},
    {"ShineFlower", withSkin("ShineFlowerBurst"), 0xFFE680},
}};

}  // namespace

const FlowerBurst& FlowerBurst::Of(std::string_view kind) {
  for (const FlowerBurst& look : kLooks)
    if (look.Kind == kind) return look;
  return kLooks.front();
}

void FlowerBurst::Start(Flower& flower) {
  ExplosionEffect(std::static_pointer_cast<GameObject>(flower.self()), Of(flower.SelfClass()).Recipe).Start(false);
}
