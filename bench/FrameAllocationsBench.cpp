// Heap allocations of the whole process (every thread, the drawing library's included) while
// level 30 plays and is drawn: 60 s of game time on the virtual clock, 2400 frames of 25 ms.
// This program replaces malloc and its kin with counting wrappers around glibc's own entry
// points, so nothing escapes the count, whoever calls. The baseline of the same run is the
// same number of frames updated but not drawn; the figure to watch is allocs_per_drawn_frame
// (aim 0, at most 1).
//
//   frameallocations-bench [SECONDS]        prints one JSON object
//
// LB_ALLOC_TRACE=N prints the call stacks of the first N allocations made while frames are
// drawn, to find where they come from.

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchGame.hpp"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0}, allocatedBytes{0};
std::atomic<int> tracesLeft{0};
thread_local bool tracing = false;  // backtrace() may allocate on its first call

void counted(std::size_t bytes) {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(bytes, std::memory_order_relaxed);
  if (tracing || tracesLeft.load(std::memory_order_relaxed) <= 0 || tracesLeft.fetch_sub(1) <= 0) return;
  tracing = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  char line[64];
  const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", bytes);
  if (write(2, line, std::size_t(len)) < 0) {
  }
  backtrace_symbols_fd(frames, n, 2);
  tracing = false;
}

struct Count {
  std::uint64_t allocations, bytes;
};

/// Runs `frames` frames with counting on.
template <class Fn>
Count counting_over(int frames, const Fn& frame) {
  const std::uint64_t a0 = allocations.load(), b0 = allocatedBytes.load();
  counting = true;
  for (int i = 0; i < frames; ++i) frame();
  counting = false;
  return {allocations.load() - a0, allocatedBytes.load() - b0};
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  counted(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t k, std::size_t n) {
  counted(k * n);
  return __libc_calloc(k, n);
}
void* realloc(void* p, std::size_t n) {
  counted(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
  counted(n);
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  counted(n);
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  counted(n);
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  if (seconds < 1) {
    std::fprintf(stderr, "usage: frameallocations-bench [SECONDS]\n");
    return 2;
  }
  if (const char* n = std::getenv("LB_ALLOC_TRACE")) tracesLeft = std::atoi(n);
  const int traces = tracesLeft.exchange(0);
  rt::Options options;
  options.startLevel = 30;
  options.unlockAll = true;
  BenchGame game("frameallocations", 1, options);
  // The opening pan, then a few seconds drawn so that art is rasterised and buffers have grown.
  while (rt::clock::now() + 25 <= 8000) game.frame(false);
  if (!GameSession::currentLevel) {
    std::fprintf(stderr, "frameallocations-bench: level 30 did not start\n");
    return 1;
  }
  for (int i = 0; i < 200; ++i) game.frame(true);
  const int frames = seconds * 40;
  const Count updated = counting_over(frames, [&] { game.frame(false); });
  tracesLeft = traces;
  const Count drawn = counting_over(frames, [&] { game.frame(true); });
  std::printf(
      "{\"frames\": %d, \"allocs_per_updated_frame\": %.3f, \"allocs_per_drawn_frame\": %.3f, "
      "\"bytes_per_drawn_frame\": %.0f, \"drawn_minus_updated_allocs_per_frame\": %.3f}\n",
      frames, double(updated.allocations) / frames, double(drawn.allocations) / frames, double(drawn.bytes) / frames,
      (double(drawn.allocations) - double(updated.allocations)) / frames);
  return 0;
}
