#pragma once
// Writes saves on a worker thread, so that the frame which asks for a save never waits for the
// disk. The frame hands over a snapshot (the whole record to write); the worker writes the
// snapshots in the order they came, one at a time. A snapshot that is still waiting when a newer
// one comes is dropped: the newer one holds everything it held, so only the latest is written.
// Going away, the writer writes what is still waiting before it stops, so quitting loses nothing.
//
//   rt::SaveWriter writer([&store](const nlohmann::json& s) { return store.save(s); });
//   writer.submit(store.values());   // on the frame: a copy, nothing written yet
//   ...
//   writer.wait();                   // the last snapshot is on the disk (or has failed)
//
// The web build has no threads: there a snapshot is written at once, inside `submit`.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

namespace rt {

class SaveWriter {
 public:
  /// How a snapshot is written; false when the save failed (the writer only counts it).
  using Write = std::function<bool(const nlohmann::json& snapshot)>;

  explicit SaveWriter(Write write);
  /// Writes the snapshot still waiting, then stops the worker.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Queues `snapshot` to be written after the one being written now, in place of any that
  /// is still waiting. The worker starts with the first snapshot.
  void submit(nlohmann::json snapshot);
  /// Returns once nothing is waiting and nothing is being written.
  void wait();

  /// Snapshots written so far (failed or not) and the writes among them that failed.
  [[nodiscard]] std::uint64_t written() const;
  [[nodiscard]] std::uint64_t failed() const;

 private:
  void work();

  Write write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a snapshot waits, or the writer goes
  std::condition_variable idle_;  // wait(): the worker has nothing left
  std::optional<nlohmann::json> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t failed_ = 0;
  std::thread worker_;  // last: it starts after, and stops before, what it uses
};

}  // namespace rt
