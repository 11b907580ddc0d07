#pragma once
// A property every input must keep; a broken one is a crash for the fuzzer, which then keeps
// the input as its reproducer.

#include <cstdio>
#include <cstdlib>

inline void fuzzExpect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", what);
  std::abort();
}
