#pragma once
// The use-and-recharge pair that nets and teleports share: once used, the thing is inert for
// 500 ms, so one pass of the ladybug counts once.

#include <array>
#include <optional>

#include "Runtime/Time/Timer.hpp"

class Rechargeable {
 public:
  static constexpr unsigned RechargeMs = 500;  ///< ms from a use until charged again

  bool Charged = true;  ///< can take the ladybug now

  /// Charged = false, then Recharge().
  void Use();
  /// 500 ms from now (a one-shot timer) Charged becomes true again. Every call has its own
  /// recharge, so two uses close together are charged again 500 ms after the first. The timers
  /// go with the object: a recharge never comes due after it is gone.
  void Recharge();

 private:
  // The recharges under way live in the object, so that a use allocates nothing. A ladybug
  // passes a net or a teleport at most once a frame, so a few always suffice; were they all
  // running, the oldest would be started again.
  std::array<std::optional<rt::Timer>, 4> recharges_;
};
