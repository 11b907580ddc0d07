#pragma once
// Events of the display tree. An event travels from the stage down to its target (capture),
// reaches the target, and, if it bubbles, climbs back up (bubble).

#include <string>
#include <string_view>

#include "Runtime/Core/Point.hpp"

namespace rt {

class EventDispatcher;

/// Names of the events the runtime itself sends.
namespace events {
inline constexpr std::string_view EnterFrame = "enterFrame";
inline constexpr std::string_view Added = "added";
inline constexpr std::string_view Removed = "removed";
inline constexpr std::string_view AddedToStage = "addedToStage";
inline constexpr std::string_view RemovedFromStage = "removedFromStage";
inline constexpr std::string_view MouseDown = "mouseDown";
inline constexpr std::string_view MouseUp = "mouseUp";
inline constexpr std::string_view MouseMove = "mouseMove";
inline constexpr std::string_view Click = "click";
inline constexpr std::string_view DoubleClick = "doubleClick";
inline constexpr std::string_view MouseOver = "mouseOver";
inline constexpr std::string_view MouseOut = "mouseOut";
inline constexpr std::string_view KeyDown = "keyDown";
inline constexpr std::string_view KeyUp = "keyUp";
inline constexpr std::string_view Activate = "activate";
inline constexpr std::string_view Deactivate = "deactivate";
inline constexpr std::string_view Resize = "resize";
}  // namespace events

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

/// An event's name is not copied: it must outlive the event (the runtime's names are
/// constants, and an event lives only while it is dispatched), so sending one allocates nothing.
class Event {
 public:
  explicit Event(std::string_view type, bool bubbles = false) : type_(type), bubbles_(bubbles) {}
  virtual ~Event() = default;

  [[nodiscard]] std::string_view type() const { return type_; }
  [[nodiscard]] bool bubbles() const { return bubbles_; }
  [[nodiscard]] EventPhase phase() const { return phase_; }
  /// The object the event was sent to.
  [[nodiscard]] EventDispatcher* target() const { return target_; }
  /// The object whose listener is running now.
  [[nodiscard]] EventDispatcher* currentTarget() const { return currentTarget_; }
  /// No further objects receive the event; the current object's other listeners still do.
  void stopPropagation() { stopped_ = true; }
  /// Not even the current object's later listeners receive it.
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }

  [[nodiscard]] bool propagationStopped() const { return stopped_; }
  [[nodiscard]] bool immediateStopped() const { return stoppedNow_; }

  // Set by the dispatcher while the event travels.
  void setRoute(EventDispatcher* target, EventDispatcher* current, EventPhase phase) {
    target_ = target;
    currentTarget_ = current;
    phase_ = phase;
  }

 private:
  std::string_view type_;
  bool bubbles_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedNow_ = false;
};

/// Pointer input: positions on the stage (logical 800 x 600 units) and in the current
/// target's own coordinates (filled in for each listener).
class MouseEvent : public Event {
 public:
  MouseEvent(std::string_view type, Point stagePos, bool buttonDown, bool bubbles = true)
      : Event(type, bubbles), stage(stagePos), local(stagePos), buttonDown(buttonDown) {}
  Point stage;
  Point local;
  bool buttonDown;
  /// For over/out: the object the pointer came from or went to (may be null).
  EventDispatcher* relatedObject = nullptr;
};

/// Keyboard input. `keyCode` uses the runtime's key codes (ASCII upper case for letters and
/// digits, see KeyCodes of the engine); `charCode` is the character typed, 0 if none.
class KeyboardEvent : public Event {
 public:
  KeyboardEvent(std::string_view type, unsigned keyCode, unsigned charCode)
      : Event(type, true), keyCode(keyCode), charCode(charCode) {}
  unsigned keyCode;
  unsigned charCode;
};

}  // namespace rt
