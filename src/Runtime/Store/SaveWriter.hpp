#pragma once
// Runs saves on a worker thread, so that the frame which asks for a save never waits for the
// disk. The frame hands over a save: a job that holds its own snapshot of what to write and
// writes it (into a store that only the worker touches from then on). The worker runs the
// saves in the order they came, one at a time. A save that is still waiting when a newer one
// comes is dropped: each save writes the whole record, so only the latest matters. Going away,
// the writer runs the save still waiting before it stops, so quitting loses nothing.
//
//   rt::SaveWriter writer;
//   writer.submit([&store, snapshot = takeSnapshot()] { return write(store, snapshot); });
//   ...
//   writer.wait();                   // the last save is on the disk (or has failed)
//
// The web build has no threads: there a save runs at once, inside `submit`.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace rt {

class SaveWriter {
 public:
  /// One save; false when it failed (the writer only counts it: the save logs its reason).
  using Save = std::function<bool()>;

  SaveWriter() = default;
  /// Runs the save still waiting, then stops the worker.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Queues `save` to run after the one running now, in place of any that is still waiting.
  /// The worker starts with the first save.
  void submit(Save save);
  /// Returns once nothing is waiting and nothing is running.
  void wait();

  /// Saves run so far (failed or not) and the ones among them that failed.
  [[nodiscard]] std::uint64_t written() const;
  [[nodiscard]] std::uint64_t failed() const;

 private:
  void work();
  void counted(bool ok);  // with the lock held

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a save waits, or the writer goes
  std::condition_variable idle_;  // wait(): the worker has nothing left
  Save waiting_;
  bool running_ = false;
  bool stopping_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t failed_ = 0;
  std::thread worker_;  // last: it stops before what it uses goes
};

}  // namespace rt
