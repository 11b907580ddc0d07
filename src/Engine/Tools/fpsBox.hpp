#pragma once
// The developers' one-line performance readout: frames in the last second, a running average,
// memory in use, the camera's update time, and the numbers of game objects and layers. Its
// container (the camera's black FPS bar) is kept on top of its siblings and tinted dark green,
// or red while the frame rate is below 25.
//
//   auto counter = std::make_shared<fpsBox>(stage, &cam);
//   bar->addChild(counter);
//   counter->Enable();   // "40 FPS 40 AV /40 | Memory : 35 MB | Cam Update : 3 ms | Game Objects : 57 | Layers : 3"
//
// No screen of the game shows it; the camera's ShowFPS does, on request.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Display/TextField.hpp"
#include "Runtime/Events/EventDispatcher.hpp"
#include "Runtime/Time/Timer.hpp"

class Camera2D;

class fpsBox : public rt::TextField {
 public:
  /// Memory above which a warning replaces the line: 500 MiB.
  static constexpr std::uint64_t WarningThreshold = 524288000;

  /// Counts frames on `attachedTo` (the stage, or another display node) and reads its figures
  /// from `camera` (may be null). Verdana 10 in white, sized to its text, "Awaiting data...".
  fpsBox(rt::DisplayObject& attachedTo, const Camera2D* camera);
  ~fpsBox() override;

  /// Starts counting and reporting once a second (once, however often it is called). On the
  /// stage it also takes the stage's frame rate as its target.
  void Enable();
  /// Stops counting and reporting.
  void Disable();
  /// Frames of the last full second.
  [[nodiscard]] int CurrentFramerate() const { return currentRate_; }

  /// Bytes the program has in use; the heap's figure by default (tests put in their own).
  std::function<std::uint64_t()> MemoryInUse;

 private:
  void onFrame();
  void report();

  unsigned frames_ = 0;
  int targetRate_ = 0;
  int currentRate_ = 0;
  rt::Timer timer_{1000, 0};
  std::weak_ptr<rt::DisplayObject> attachedTo_;
  const Camera2D* camera_;
  std::vector<double> averages_;              // at most 4: see report()
  rt::DisplayObject* frameSource_ = nullptr;  // where the frame tick listener is, while enabled
  rt::ListenerId frameListener_ = 0;
};
