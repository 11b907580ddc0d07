#include "Runtime/Events/EventDispatcher.hpp"

#include <algorithm>

namespace rt {
namespace {

// Every dispatch takes the next serial; a listener hears a dispatch only if it was added
// before that dispatch began and was not removed before it began.
std::uint64_t dispatchSerial = 0;
ListenerId nextListenerId = 1;

struct FrameSlot {
  EventDispatcher* dispatcher;
  int priority;
};

struct FrameList {
  std::vector<FrameSlot> slots;
  std::vector<FrameSlot> pending;  // subscribed while a tick was being delivered
  bool dispatching = false;
  bool dirty = false;
};

// Never destroyed: dispatchers owned by statics unsubscribe at exit, after a function-local
// list would be gone.
FrameList& frameList() {
  static FrameList* list = new FrameList;
  return *list;
}

void insertByPriority(std::vector<FrameSlot>& slots, FrameSlot slot) {
  auto at = std::find_if(slots.begin(), slots.end(), [&](const FrameSlot& s) { return s.priority < slot.priority; });
  slots.insert(at, slot);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
  if (enterFrameListeners_ > 0) FrameBroadcast::unsubscribe(this);
}

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener fn, bool useCapture, int priority) {
  const ListenerId id = nextListenerId++;
  Entry e{std::string(type), std::make_shared<Listener>(std::move(fn)), id, priority, useCapture, dispatchSerial, 0};
  // Keep the list ordered by priority (stable for equal priorities); entries are never
  // reordered while dispatching, since a new entry cannot hear the dispatch in flight anyway.
  auto at = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& x) { return x.priority < priority; });
  if (dispatching_ > 0) at = listeners_.end();
  listeners_.insert(at, std::move(e));
  if (type == events::EnterFrame) enterFrameCountChanged(+1);
  return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
  for (Entry& e : listeners_) {
    if (e.id == id && e.removedSerial == 0) {
      e.removedSerial = dispatchSerial == 0 ? 1 : dispatchSerial;
      if (e.type == events::EnterFrame) enterFrameCountChanged(-1);
      break;
    }
  }
  compact();
}

void EventDispatcher::removeAllListeners(std::string_view type) {
  for (Entry& e : listeners_) {
    if (e.removedSerial == 0 && (type.empty() || e.type == type)) {
      e.removedSerial = dispatchSerial == 0 ? 1 : dispatchSerial;
      if (e.type == events::EnterFrame) enterFrameCountChanged(-1);
    }
  }
  compact();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Entry& e) { return e.removedSerial == 0 && e.type == type; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.setRoute(this, this, EventPhase::AtTarget);
  notifyListeners(event, false);
  return !event.propagationStopped();
}

void EventDispatcher::notifyListeners(Event& event, bool capturePhase) {
  const auto guard = keepAlive();
  const std::uint64_t serial = ++dispatchSerial;
  ++dispatching_;
  const std::size_t count = listeners_.size();  // entries added now start with the next dispatch
  for (std::size_t i = 0; i < count && !event.immediateStopped(); ++i) {
    Entry& e = listeners_[i];
    if (e.addedSerial >= serial || (e.removedSerial != 0 && e.removedSerial < serial)) continue;
    if (e.capture != capturePhase || e.type != event.type()) continue;
    // Hold the callable: the listener may remove itself, and a later add may grow the vector.
    const std::shared_ptr<Listener> fn = e.fn;
    (*fn)(event);
  }
  --dispatching_;
  compact();
}

void EventDispatcher::compact() {
  if (dispatching_ > 0) return;
  std::erase_if(listeners_, [](const Entry& e) { return e.removedSerial != 0; });
}

void EventDispatcher::enterFrameCountChanged(int delta) {
  const int before = enterFrameListeners_;
  enterFrameListeners_ += delta;
  if (before == 0 && enterFrameListeners_ > 0) {
    int priority = 0;
    for (const Entry& e : listeners_)
      if (e.type == events::EnterFrame && e.removedSerial == 0) priority = std::max(priority, e.priority);
    FrameBroadcast::subscribe(this, priority);
  } else if (before > 0 && enterFrameListeners_ == 0) {
    FrameBroadcast::unsubscribe(this);
  }
}

// ---- frame broadcast

void FrameBroadcast::subscribe(EventDispatcher* d, int priority) {
  FrameList& list = frameList();
  if (list.dispatching)
    list.pending.push_back({d, priority});
  else
    insertByPriority(list.slots, {d, priority});
}

void FrameBroadcast::unsubscribe(EventDispatcher* d) {
  FrameList& list = frameList();
  for (FrameSlot& s : list.slots)
    if (s.dispatcher == d) {
      s.dispatcher = nullptr;
      list.dirty = true;
    }
  std::erase_if(list.pending, [&](const FrameSlot& s) { return s.dispatcher == d; });
}

void FrameBroadcast::dispatch() {
  FrameList& list = frameList();
  list.dispatching = true;
  Event tick(events::EnterFrame);
  const std::size_t count = list.slots.size();
  for (std::size_t i = 0; i < count; ++i) {
    EventDispatcher* d = list.slots[i].dispatcher;
    if (!d) continue;
    tick.setRoute(d, d, EventPhase::AtTarget);
    d->notifyListeners(tick, false);
  }
  list.dispatching = false;
  if (list.dirty) {
    std::erase_if(list.slots, [](const FrameSlot& s) { return s.dispatcher == nullptr; });
    list.dirty = false;
  }
  for (const FrameSlot& s : list.pending) insertByPriority(list.slots, s);
  list.pending.clear();
}

std::size_t FrameBroadcast::subscriberCount() {
  const FrameList& list = frameList();
  std::size_t n = list.pending.size();
  for (const FrameSlot& s : list.slots) n += s.dispatcher != nullptr;
  return n;
}

}  // namespace rt
