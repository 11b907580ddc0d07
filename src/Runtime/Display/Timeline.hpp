#pragma once
// The frames of a clip as data: what is placed on each frame, frame labels and named frame
// scripts. Built once per symbol by the symbol library and shared by every instance.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Display/DisplayObject.hpp"

namespace rt {

/// One thing placed on a frame. Placements with the same `key` on consecutive frames are the
/// same instance: it is kept (and, for a clip, keeps playing) while its transform follows the
/// frames.
struct TimelinePlacement {
  int key = 0;
  std::function<DisplayObjectPtr()> create;
  Matrix matrix;
  ColorTransform color;
  std::string name;
  BlendMode blend = BlendMode::Normal;
  std::optional<GlowFilter> glow;
  bool visible = true;
};

struct TimelineFrame {
  std::vector<TimelinePlacement> placements;  // bottom to top
  std::string script;                         // named frame script, or empty
};

struct FrameLabel {
  std::string name;
  int frame;  // 1-based
};

struct Timeline {
  std::string name;  // symbol name, for messages
  std::vector<TimelineFrame> frames;
  std::vector<FrameLabel> labels;  // in frame order
  [[nodiscard]] std::optional<int> frameOf(std::string_view label) const {
    for (const FrameLabel& l : labels)
      if (l.name == label) return l.frame;
    return std::nullopt;
  }
};

}  // namespace rt
