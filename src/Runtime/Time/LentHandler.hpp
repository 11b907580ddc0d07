#pragma once
// A handler taken out of its slot for the length of a call. The call never copies the handler
// (a copy of a large capture would allocate on every tick); the handler may replace itself,
// clear itself, or destroy the object that owns the slot, and it goes back only into a slot that
// nobody touched meanwhile. A handler that cleared itself stays cleared.
//
//   rt::LentHandler lent(onEnd);
//   lent();
//   if (ownerStillAlive) lent.giveBack();

#include <functional>
#include <utility>

namespace rt {

class LentHandler {
 public:
  explicit LentHandler(std::function<void()>& slot) : slot_(slot), fn_(std::move(slot)) { slot = &out; }
  LentHandler(const LentHandler&) = delete;
  LentHandler& operator=(const LentHandler&) = delete;

  void operator()() const {
    if (fn_) fn_();
  }
  /// Puts the handler back, unless the slot holds anything but the stand-in now. Only while the
  /// slot's owner lives.
  void giveBack() {
    const auto* marker = slot_.target<void (*)()>();
    if (marker && *marker == &out) slot_ = std::move(fn_);
  }

 private:
  // Stands in the slot while the handler runs elsewhere.
  static void out() {}

  std::function<void()>& slot_;
  std::function<void()> fn_;
};

}  // namespace rt
