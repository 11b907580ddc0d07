/*
 * Replaces the global operator new and delete with versions over malloc and free, and raises a
 * per-thread tally on each call to new. A counter copies the tally when it is made and later
 * reports the difference, so several may overlap without resetting anything.
 */
#include "Support/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so touching it inside operator new needs no set-up that could allocate.
// Deletes leave it alone: a block freed at once still counts.
thread_local std::size_t allocationsOnThread = 0;

void* allocate(std::size_t size) {
  ++allocationsOnThread;
  // malloc(0) may return null, which would pass for exhaustion here; one byte gives a zero-size
  // new its non-null pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  ++allocationsOnThread;
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at 32 become (40
  // + 31) / 32 * 32 = 64. Zero stays 0 and then takes one whole alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace testsupport {
AllocationCounter::AllocationCounter() : start_(allocationsOnThread) {}
AllocationCounter::~AllocationCounter() = default;
// Reads the calling thread's tally, so ask on the thread that made the counter.
std::size_t AllocationCounter::allocations() const { return allocationsOnThread - start_; }
}  // namespace testsupport

// Weak, so that a test program with its own replacement still links; every form is replaced,
// so the pairs always match (new with delete, nothrow new with delete) under the sanitizers.
#define LB_WEAK __attribute__((weak))

LB_WEAK void* operator new(std::size_t n) { return allocate(n); }
LB_WEAK void* operator new[](std::size_t n) { return allocate(n); }
LB_WEAK void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++allocationsOnThread;
  return std::malloc(n ? n : 1);
}
LB_WEAK void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++allocationsOnThread;
  return std::malloc(n ? n : 1);
}
LB_WEAK void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
LB_WEAK void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
LB_WEAK void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  // The helper throws on exhaustion, and an exception leaving a noexcept function would terminate
  // the program.
  try {
    return allocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
LB_WEAK void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
// free takes blocks from malloc and aligned_alloc alike, so the forms below ignore size and
// alignment.
LB_WEAK void operator delete(void* p) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p) noexcept { std::free(p); }
LB_WEAK void operator delete(void* p, std::size_t) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
LB_WEAK void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
LB_WEAK void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
LB_WEAK void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
LB_WEAK void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
LB_WEAK void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
