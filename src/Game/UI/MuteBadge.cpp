/*
 * Wraps a library symbol in a sprite and asks the mixer for its state each frame, so whatever
 * flips the mute need not notify the badge.
 */
#include "Game/UI/MuteBadge.hpp"

#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Events/Event.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

std::shared_ptr<MuteBadge> MuteBadge::Attach(rt::Stage& stage) {
  auto badge = std::make_shared<MuteBadge>();
  badge->addChild(GameArt::Library().instantiate("MuteBadge"));
  badge->setPosition(X, Y);
  // A corner of the screen where buttons may lie: the pointer goes through to them.
  badge->pointerTransparent(true);
  // Captures a raw pointer because a shared one, held by the badge's own listener, would keep the
  // badge alive.
  badge->addEventListener(rt::events::EnterFrame, [raw = badge.get()](rt::Event&) { raw->Refresh(); });
  badge->Refresh();
  stage.addChild(badge);
  return badge;
}

void MuteBadge::Refresh() {
  // No mixer counts as not muted.
  const bool muted = SoundSystem::Mixer && SoundSystem::Mixer->Mute() == 1;
  if (visible() != muted) visible(muted);
}
