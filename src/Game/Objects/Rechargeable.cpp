#include "Game/Objects/Rechargeable.hpp"

#include "Engine/Tools/Thread.hpp"

void Rechargeable::Use() {
  Charged = false;
  Recharge();
}

void Rechargeable::Recharge() {
  Thread::Sleep(RechargeMs, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) Charged = true;
  });
}
