#pragma once
// A sprite with a timeline: numbered frames from 1, frame labels, and frame scripts that run
// when the playhead enters their frame. A playing clip advances one frame per stage frame tick
// and loops at the end; nested clips advance on their own.
//
// Frame scripts come from two places: a script name in the timeline data, looked up in the
// clip's bindings (`bindScript`; the name "stop" stops the clip without a binding), and
// callables added for a frame number with `addFrameScript`. A goto from inside a script moves
// the playhead at once; the new frame's script runs right after the current one returns.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Timeline.hpp"

namespace rt {

class MovieClip : public Sprite {
 public:
  MovieClip();

  /// Gives the clip its frames and enters frame 1 (building its children, running its script),
  /// then calls `timelineSet`.
  void setTimeline(std::shared_ptr<const Timeline> timeline);
  [[nodiscard]] const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void nextFrame();
  void prevFrame();

  [[nodiscard]] int currentFrame() const { return current_; }
  [[nodiscard]] int totalFrames() const;
  [[nodiscard]] bool isPlaying() const { return playing_; }
  /// The label of the current frame or of the nearest labelled frame before it ("" if none).
  [[nodiscard]] std::string currentLabel() const;
  /// The label on the current frame itself, or "".
  [[nodiscard]] std::string currentFrameLabel() const;
  [[nodiscard]] const std::vector<FrameLabel>& labels() const;
  /// Frame number of a label; throws std::invalid_argument naming the clip if it has none.
  [[nodiscard]] int frameOfLabel(std::string_view label) const;
  [[nodiscard]] bool hasLabel(std::string_view label) const;

  /// Runs `fn` whenever the playhead enters `frame` (replaces an earlier one for that frame;
  /// an empty fn removes it).
  void addFrameScript(int frame, std::function<void()> fn);
  /// Binds a timeline script name to code.
  void bindScript(const std::string& name, std::function<void()> fn);

  /// One frame tick: a playing clip moves to the next frame (looping), unless it was made
  /// during this very tick.
  void advanceFrame() override;
  [[nodiscard]] MovieClip* asMovieClip() override { return this; }

 protected:
  /// Runs once the clip has its frames: subclasses that read their labels (actors) start here,
  /// since a library-made object is constructed before it is given its timeline.
  virtual void timelineSet() {}

 private:
  void gotoFrame(int frame, bool play);
  void enterFrame(int frame);
  void buildFrame(int frame);
  void runScripts();
  int clampFrame(int frame) const;

  std::shared_ptr<const Timeline> timeline_;
  int current_ = 1;
  bool playing_ = true;
  std::uint64_t bornTick_ = 0;
  // Instances the timeline placed, by placement key.
  std::map<int, DisplayObjectPtr> placed_;
  const TimelineFrame* shownFrame_ = nullptr;
  std::map<int, std::function<void()>> frameScripts_;
  std::map<std::string, std::function<void()>, std::less<>> bindings_;
  bool inScript_ = false;
  bool scriptPending_ = false;
};

}  // namespace rt
