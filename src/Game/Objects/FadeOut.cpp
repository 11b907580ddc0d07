/*
 * Runs a timed fade ending in Remove(). The callbacks keep a raw pointer, so the timer must belong
 * to the object.
 */
#include "Game/Objects/FadeOut.hpp"

#include "Engine/Objects/GameObject.hpp"

void FadeOut::Start(GameObject& obj, rt::Timer& timer) {
  timer.reset();
  timer.setDelay(StepMs);
  timer.setRepeatCount(Steps);
  timer.onTick = [o = &obj] { o->alpha(o->alpha() - StepAlpha); };
  timer.onComplete = [o = &obj] { o->Remove(); };
  timer.start();
}
