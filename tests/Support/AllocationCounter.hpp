#pragma once
// Counts heap allocations made on the current thread while a counter is alive, for the tests
// that prove a frame path allocates nothing:
//
//   testsupport::AllocationCounter count;
//   for (int i = 0; i < 100; ++i) vt.frame();
//   EXPECT_EQ(count.allocations(), 0u);
//
// Every form of operator new and delete is replaced once, here, for all test programs (they
// forward to malloc and free, so AddressSanitizer still sees every block).

#include <cstddef>

namespace testsupport {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  /// Allocations on this thread since this counter was made.
  [[nodiscard]] std::size_t allocations() const;

 private:
  std::size_t start_;
};

}  // namespace testsupport
