/*
 * Feeds a list of timed events to the stage, with a cursor that only moves forward. Each due event
 * is first announced to the recording handler; activation and quit then go to their own handlers,
 * and the rest become pointer and key calls on the stage. The list must be in time order, because
 * playing stops at the first event that is not yet due.
 */
#include "Runtime/App/InputPlayer.hpp"

#include "Runtime/Display/Stage.hpp"
#include "Runtime/Events/KeyCode.hpp"

namespace rt {

void InputPlayer::deliver(Stage& stage, const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Move: stage.pointerMove(e.x, e.y); break;
    case K::Down: stage.pointerDown(e.x, e.y); break;
    case K::Up: stage.pointerUp(e.x, e.y); break;
    case K::Click:
      stage.pointerMove(e.x, e.y);
      stage.pointerDown(e.x, e.y);
      stage.pointerUp(e.x, e.y);
      break;
    case K::DoubleClick:
      // Two clicks in a row, as a player's double click arrives.
      for (int i = 0; i < 2; ++i) {
        stage.pointerMove(e.x, e.y);
        stage.pointerDown(e.x, e.y);
        stage.pointerUp(e.x, e.y);
      }
      break;
    case K::Key:
    case K::KeyUp:
      // A name that fromName does not know is dropped without a call to the stage.
      if (auto k = keys::fromName(e.key)) {
        if (e.kind == K::Key)
          stage.keyDown(k->code, k->charCode);
        else
          stage.keyUp(k->code, k->charCode);
      }
      break;
    case K::Deactivate:
    case K::Activate:
    case K::Quit: break;  // handled by the player's owner
  }
}

void InputPlayer::deliverUntil(double nowMs) {
  while (next_ < events_.size() && double(events_[next_].timeMs) <= nowMs) {
    // The event is copied and the cursor advanced before a handler runs, so a handler that calls
    // deliverUntil again does not replay it.
    const InputEvent e = events_[next_++];
    if (onPlayed) onPlayed(e);
    switch (e.kind) {
      case InputEvent::Kind::Deactivate:
        if (onActivation) onActivation(false);
        break;
      case InputEvent::Kind::Activate:
        if (onActivation) onActivation(true);
        break;
      case InputEvent::Kind::Quit:
        if (onQuit) onQuit();
        break;
      default: deliver(stage_, e);
    }
  }
}

double InputPlayer::lastTimeMs() const { return events_.empty() ? 0 : double(events_.back().timeMs); }

}  // namespace rt
