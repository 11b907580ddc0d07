/*
 * Runs due timers, tweens, the stage and then the notice pumps, counting only full frames and not
 * the timer-only wakes between them.
 */
#include "Runtime/Display/FrameLoop.hpp"

#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"

namespace rt {

void FrameLoop::runFrame() {
  Timer::fireDue();
  Tween::updateAll();
  stage_.tick();
  pumpNotices();
  ++frames_;
}

void FrameLoop::runTimers() {
  Timer::fireDue();
  pumpNotices();
}

void FrameLoop::pumpNotices() {
  for (auto& p : pumps_) p();
}

}  // namespace rt
