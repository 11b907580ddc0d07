#pragma once
// Something that listeners can subscribe to by event name. Display objects are dispatchers;
// the tree routing (capture and bubble) lives in DisplayObject.
//
// Listeners added or removed while an event is being dispatched take effect with the next
// dispatch: a listener removed mid-dispatch still hears the event in flight, one added
// mid-dispatch does not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Events/Event.hpp"

namespace rt {

/// Names one subscription; 0 is "no listener".
using ListenerId = std::uint64_t;

class EventDispatcher {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  /// Subscribes `fn` to `type`. Higher priority runs first; equal priority in the order added.
  /// Capture listeners hear the event on its way down to a descendant target.
  ListenerId addEventListener(std::string_view type, Listener fn, bool useCapture = false, int priority = 0);
  /// Unsubscribes; an unknown or already removed id is ignored.
  void removeEventListener(ListenerId id);
  /// Removes every listener of `type` (every listener when `type` is empty).
  void removeAllListeners(std::string_view type = {});
  [[nodiscard]] bool hasEventListener(std::string_view type) const;

  /// Sends the event to this object alone (no tree route). DisplayObject overrides this to
  /// route through the display tree. Returns false when a listener stopped propagation.
  virtual bool dispatchEvent(Event& event);

  /// Runs this object's own listeners for the event's current phase.
  void notifyListeners(Event& event, bool capturePhase);

 protected:
  /// Keeps the object alive while its own listeners run (a listener may drop the last owner).
  /// Shared-owned objects return a reference to themselves; others return nothing.
  [[nodiscard]] virtual std::shared_ptr<const void> keepAlive() const { return {}; }

 private:
  struct Entry {
    std::string type;
    std::shared_ptr<Listener> fn;  // shared so a dispatch can hold it without copying the callable
    ListenerId id;
    int priority;
    bool capture;
    std::uint64_t addedSerial;    // dispatch serial when added
    std::uint64_t removedSerial;  // 0 while subscribed
  };
  void compact();
  void enterFrameCountChanged(int delta);

  std::vector<Entry> listeners_;
  int dispatching_ = 0;
  int enterFrameListeners_ = 0;
};

/// The frame tick is broadcast to every dispatcher that listens for "enterFrame", wherever it
/// is (on the stage or not), in the order of their first subscription, highest priority first.
class FrameBroadcast {
 public:
  /// Sends one enterFrame event to every subscribed dispatcher.
  static void dispatch();
  static std::size_t subscriberCount();

 private:
  friend class EventDispatcher;
  static void subscribe(EventDispatcher* d, int priority);
  static void unsubscribe(EventDispatcher* d);
};

}  // namespace rt
