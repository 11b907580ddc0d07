#include "Runtime/Display/FrameLoop.hpp"

#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Timer.hpp"

namespace rt {

void FrameLoop::runFrame() {
  Timer::fireDue();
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
