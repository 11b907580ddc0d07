/*
 * Gives a splash its art, its single animation state and its ways of ending: the animation's end,
 * or a change of game state seen in Update.
 */
#include "Game/Particles/Splash.hpp"

#include <stdexcept>

#include "Engine/Particles/ParticleManager.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

// artOf is static because it runs here before the Actor base exists.
Splash::Splash(std::string_view symbol) : Actor(artOf(symbol)) {}

std::shared_ptr<const rt::Timeline> Splash::artOf(std::string_view symbol) {
  const rt::SymbolLibrary* library = ParticleManager::getInstance().Skins.Library();
  // A missing library stops construction with an error that names the symbol, rather than leaving
  // a splash without art.
  if (!library)
    throw std::runtime_error("splash '" + std::string(symbol) + "': no symbol library to take its art from");
  return library->timeline(symbol);
}

void Splash::InitAnimStates() { AnimStates["start"] = {.Speed = 50, .Loop = false}; }

void Splash::AddedToCamera() {
  LayerDepth(Depth);
  SetAnimState("start");
  // The state's entry must already exist from InitAnimStates; this only hangs the removal on its
  // end.
  AnimStates["start"].OnEnd = [this] { Remove(); };
}

void Splash::Update(double step) {
  if (GameSession::gameState != GameState::Playing && GameSession::gameState != GameState::Results) Remove();
  Actor::Update(step);
}

void SplashMed::AddedToCamera() {
  // Set on every adding, so a splash taken again from a recycler gets its size too.
  UniformScale = 0.8;
  Splash::AddedToCamera();
}
