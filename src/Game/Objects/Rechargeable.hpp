#pragma once
// The use-and-recharge pair that nets and teleports share: once used, the thing is inert for
// 500 ms, so one pass of the ladybug counts once.

#include <memory>

class Rechargeable {
 public:
  static constexpr unsigned RechargeMs = 500;  ///< ms from a use until charged again

  bool Charged = true;  ///< can take the ladybug now

  /// Charged = false, then Recharge().
  void Use();
  /// 500 ms from now (a one-shot timer) Charged becomes true again. A recharge that comes due
  /// after the object is gone does nothing.
  void Recharge();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with the object
};
