/*
 * Builds a row of randomly chosen, scaled and faded cloud clips from the symbol library, then
 * moves each one on every update. The clips are children of the band and are also held in clouds,
 * which Update walks.
 */
#include "Game/Decors/Clouds.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "Engine/EngineServices.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

const rt::SymbolLibrary& gameArt() {
  const rt::SymbolLibrary* symbols = EngineServices::Get().symbols;
  if (!symbols) throw std::logic_error("Clouds: no symbol library to take the cloud art from");
  return *symbols;
}

}  // namespace

Clouds::Clouds() : Clouds(gameArt()) {}

Clouds::Clouds(const rt::SymbolLibrary& art) {
  static const std::vector<std::string> names{"Cloud_01", "Cloud_02", "Cloud_03"};
  clouds.reserve(CloudCount);
  double x = 0;
  for (int i = 0; i < CloudCount; ++i) {
    // The index i is passed as the one to avoid, so neighbouring clouds tend to differ.
    const int pick = HelpersUtils::getInstance().PickAndAvoid(i, names);
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(art.instantiate(names[static_cast<std::size_t>(pick)]));
    if (!clip) throw std::logic_error("Clouds: the symbol " + names[static_cast<std::size_t>(pick)] + " is not a clip");
    Cloud cloud{clip, rt::random::next() + 0.1};
    const double s = std::min(1.0, 0.5 + rt::random::next());
    clip->scaleX(s);
    clip->scaleY(s);
    // Added before placing, so the first cloud starts one width in from 0.
    x += clip->width();
    clip->x(x);
    clip->y(clip->y() + rt::random::next() * 50 - 30);
    addChild(clip);
    clip->alpha(0.2 + rt::random::next());
    clouds.push_back(std::move(cloud));
  }
}

void Clouds::Update(double step) {
  for (auto& c : clouds) {
    c.clip->x(c.clip->x() + Drift * step * c.speedMod);
    // The overshoot past 800 is dropped.
    if (c.clip->x() > 800) c.clip->x(-c.clip->width());
  }
}
