// The save worker: saves run in order, one at a time, the latest of those waiting
// winning, and nothing lost when the writer goes.

#include "Runtime/Store/SaveWriter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {

/// A disk that holds every save until it is let go, and records the saves in the order they
/// ran; save n fails for a negative n.
class SlowDisk {
 public:
  rt::SaveWriter::Save save(int n) {
    return [this, n] {
      const int now = ++inside_;
      maxInside_ = std::max(maxInside_.load(), now);
      std::unique_lock lock(mutex_);
      entered_ = true;
      entered_cv_.notify_all();
      gate_.wait(lock, [this] { return open_; });
      written_.push_back(n);
      --inside_;
      return n >= 0;
    };
  }
  /// Returns once the first write has begun (and is held).
  void untilWriting() {
    std::unique_lock lock(mutex_);
    entered_cv_.wait(lock, [this] { return entered_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    gate_.notify_all();
  }
  std::vector<int> written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  [[nodiscard]] int maxInside() const { return maxInside_; }

 private:
  std::mutex mutex_;
  std::condition_variable gate_, entered_cv_;
  bool open_ = false, entered_ = false;
  std::vector<int> written_;
  std::atomic<int> inside_ = 0, maxInside_ = 0;
};

TEST(SaveWriterTest, SavesWaitingBehindAWriteFoldIntoTheLatestAndNoTwoRunAtOnce) {
  SlowDisk disk;
  rt::SaveWriter writer;
  writer.submit(disk.save(1));
  disk.untilWriting();
  for (int n = 2; n <= 5; ++n) writer.submit(disk.save(n));  // the frame goes on while 1 is written
  disk.open();
  writer.wait();
  EXPECT_EQ(disk.written(), (std::vector<int>{1, 5}));
  EXPECT_EQ(writer.written(), 2u);
  EXPECT_EQ(disk.maxInside(), 1);

  // Once idle, each save is written in turn.
  writer.submit(disk.save(6));
  writer.wait();
  writer.submit(disk.save(7));
  writer.wait();
  EXPECT_EQ(disk.written(), (std::vector<int>{1, 5, 6, 7}));
}

TEST(SaveWriterTest, GoingAwayWritesTheSaveStillWaiting) {
  SlowDisk disk;
  std::optional<rt::SaveWriter> writer(std::in_place);
  writer->submit(disk.save(1));
  disk.untilWriting();
  writer->submit(disk.save(2));
  disk.open();
  writer.reset();  // the end of the run, with 2 not yet begun
  EXPECT_EQ(disk.written(), (std::vector<int>{1, 2}));
}

TEST(SaveWriterTest, AFailedWriteIsCountedAndTheNextOneStillRuns) {
  SlowDisk disk;
  disk.open();
  rt::SaveWriter writer;
  writer.submit(disk.save(-1));  // the disk refuses it
  writer.wait();
  EXPECT_EQ(writer.failed(), 1u);
  writer.submit(disk.save(3));
  writer.wait();
  EXPECT_EQ(disk.written(), (std::vector<int>{-1, 3}));
  EXPECT_EQ(writer.written(), 2u);
  EXPECT_EQ(writer.failed(), 1u);
}

TEST(SaveWriterTest, WaitingWithNothingSubmittedReturnsAtOnce) {
  SlowDisk disk;
  rt::SaveWriter writer;
  writer.wait();
  EXPECT_EQ(writer.written(), 0u);
}

}  // namespace
