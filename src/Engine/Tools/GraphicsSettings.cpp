/*
 * Stores each display setting and pushes it to the stage in the same call, looking the stage up
 * afresh through the root or, failing that, taking the current one. When there is no stage the
 * value is still stored, but nothing here applies it later.
 */
#include "Engine/Tools/GraphicsSettings.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

// The match is exact and case-sensitive, so "high" gives nullopt.
std::optional<rt::Quality> qualityOf(std::string_view name) {
  if (name == GraphicsSettings::LOW) return rt::Quality::Low;
  if (name == GraphicsSettings::MEDIUM) return rt::Quality::Medium;
  if (name == GraphicsSettings::HIGH) return rt::Quality::High;
  if (name == GraphicsSettings::BEST) return rt::Quality::Best;
  return std::nullopt;
}

}  // namespace

GraphicsSettings::GraphicsSettings(std::shared_ptr<rt::DisplayObjectContainer> hostgame)
    : Hostgame(std::move(hostgame)) {
  Quality(HIGH);
  if (rt::Stage* s = stage()) s->scaleMode(rt::ScaleMode::ExactFit);
}

rt::Stage* GraphicsSettings::stage() const {
  // The root may not be on the stage yet while the game starts up; there is one stage.
  if (Hostgame && Hostgame->stage()) return Hostgame->stage();
  return rt::Stage::current();
}

void GraphicsSettings::Quality(std::string_view name) {
  quality_ = name;
  const auto q = qualityOf(name);
  if (!q) {
    rt::log::warn("graphics: unknown quality '{}', the stage keeps its quality", name);
    return;
  }
  if (rt::Stage* s = stage()) s->quality(*q);
}

void GraphicsSettings::FrameRate(int fps) {
  frameRate_ = fps;
  if (rt::Stage* s = stage()) s->frameRate(fps);
}
