/*
 * Recharging runs on a small pool of one-shot timers, each built in its slot on first need and
 * restarted afterwards, with Charged as the shared result.
 */
#include "Game/Objects/Rechargeable.hpp"

void Rechargeable::Use() {
  Charged = false;
  Recharge();
}

void Rechargeable::Recharge() {
  std::optional<rt::Timer>* slot = nullptr;
  for (auto& r : recharges_)
    if (!r || !r->running()) {
      slot = &r;
      break;
    }
  if (!slot) {
    slot = &recharges_.front();
    // This runs only when every slot holds a running timer, so each r can be dereferenced without
    // a check.
    for (auto& r : recharges_)
      if (r->nextDue() < (*slot)->nextDue()) slot = &r;
  }
  if (!*slot) {
    slot->emplace(RechargeMs, 1);
    (*slot)->onComplete = [this] { Charged = true; };
  }
  (*slot)->reset();
  (*slot)->start();
}
