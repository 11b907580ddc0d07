/*
 * Shows a short text notice and manages the rows that notices occupy. Show takes a row, places the
 * clip beyond the right edge, slides it in and starts a detached timer. That timer frees the row
 * and slides the clip out, and the end of the second slide removes it from its parent. The later
 * steps hold only weak pointers, so a notice that has gone in the meantime is skipped.
 */
#include "Game/UI/ComboNotif.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/EngineServices.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameSession.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Easing.hpp"
#include "Runtime/Time/Tween.hpp"

namespace {

void slideX(ComboNotif& n, double x) { n.x(x); }

}  // namespace

void ComboNotif::timelineSet() { comboLbl = rt::childAs<rt::TextField>(*this, "comboLbl"); }

std::shared_ptr<ComboNotif> ComboNotif::Show(const std::string& text) {
  rt::SymbolLibrary* symbols = EngineServices::Get().symbols;
  if (!symbols || !GameSession::game) {
    rt::log::warn("ComboNotif: no game root to show \"{}\" on", text);
    return nullptr;
  }
  rt::SymbolLibrary& lib = *symbols;
  if (!lib.isRegistered("ComboNotif")) lib.registerClass<ComboNotif>("ComboNotif");
  auto notice = std::dynamic_pointer_cast<ComboNotif>(lib.instantiate("ComboNotif"));
  if (!notice) throw std::logic_error("the symbol ComboNotif is not linked to the class ComboNotif");

  // With rows 0 and 1 taken, the search stops at index 2, and a notice 60 high gets y = 50 + 60 *
  // 2 = 170.
  const auto free = std::find(notifSlot.begin(), notifSlot.end(), 0);
  notice->slot_ = free == notifSlot.end() ? 0 : static_cast<std::size_t>(free - notifSlot.begin());
  if (notice->comboLbl) notice->comboLbl->text(text);
  notice->setPosition(OffscreenX, FirstRowY + notice->height() * static_cast<double>(notice->slot_));
  notifSlot[notice->slot_] = 1;
  GameSession::game->addChild(notice);

  rt::Tween::to(notice, slideX, OffscreenX, OffscreenX - notice->width(), SlideSeconds, true, rt::Easing::elasticOut);
  std::weak_ptr<ComboNotif> weak = notice;
  // Detached: the slot must be freed even when the notice went with its level.
  Thread::Sleep(ShownMs, [weak, slot = notice->slot_] {
    // This comes before the lock, since a return on a dead notice would otherwise leave the row
    // taken.
    notifSlot[slot] = 0;
    auto n = weak.lock();
    if (!n) return;
    // The slide out starts from the current x without its fraction, so 600.7 starts at 600.
    auto out = rt::Tween::to(n, slideX, std::trunc(n->x()), OffscreenX, SlideSeconds, true, rt::Easing::elasticOut);
    out->onFinish = [weak](rt::Tween&) {
      if (auto gone = weak.lock()) gone->removeFromParent();
    };
  }).Detach();
  return notice;
}
