#pragma once
// One animation state of an actor: a stretch of its timeline between the frame labels
// NAME_Start and NAME_End, with a frame delay, a loop switch and callbacks.

#include <functional>

struct AnimStateRecord {
  int Speed = 0;                  ///< ms between two frames; 0 means 50
  bool Loop = false;              ///< the run starts over after the last frame
  std::function<void()> OnEnd{};  ///< after a non-looping run has shown its last frame
  std::function<void()> OnSet{};  ///< each time the state is set, before stepping starts
  int StartFrame = 0;             ///< frame of the label NAME_Start (found at construction)
  int EndFrame = 0;               ///< frame of the label NAME_End (found at construction)
  int Duration = 0;               ///< EndFrame - StartFrame

  /// The frame delay: Speed, or 50 when it is 0.
  [[nodiscard]] int Delay() const { return Speed > 0 ? Speed : 50; }
};
