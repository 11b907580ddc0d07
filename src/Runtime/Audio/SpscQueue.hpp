#pragma once
// A fixed-size lock-free queue between exactly two threads: one pushes, the other pops. The
// game's commands reach the audio thread through one, finished voices come back through
// another. Neither side ever waits or allocates; a full queue refuses the push.

#include <atomic>
#include <bit>
#include <cstddef>
#include <vector>

namespace rt {

template <class T>
class SpscQueue {
 public:
  /// Room for at least `capacity` items (rounded up to a power of two), allocated here once.
  explicit SpscQueue(std::size_t capacity) : items_(std::bit_ceil(capacity)), mask_(items_.size() - 1) {}

  /// Producer side. False (and nothing queued) when the queue is full.
  bool push(const T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == items_.size()) return false;
    items_[tail & mask_] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  /// Consumer side. False when the queue is empty.
  bool pop(T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    item = items_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  [[nodiscard]] std::size_t capacity() const { return items_.size(); }

 private:
  std::vector<T> items_;
  std::size_t mask_;
  alignas(64) std::atomic<std::size_t> head_{0};  // next item to pop; written by the consumer
  alignas(64) std::atomic<std::size_t> tail_{0};  // next free place; written by the producer
};

}  // namespace rt
