#pragma once
// The pacing record of a run (--frame-log FILE): one CSV row per frame with the moments it
// started and finished its update, its drawing and its presentation, in milliseconds since
// the run started. A frame that did not update (the game was paused in the background), was
// not drawn or not presented (nothing changed, the window was minimised, a headless frame with
// no screenshot due) leaves that field empty.
//
//   frame,start_ms,update_ms,draw_ms,present_ms
//   1,42.113,43.020,47.905,48.511
//
// A log that is not open takes the calls and writes nothing, so a backend records every frame
// without asking whether anyone listens. Rows go out through a buffer: the frame path neither
// allocates nor waits for the disk, except when the buffer fills.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace rt {

class FrameLog {
 public:
  /// The header line, without its newline.
  static constexpr const char* kHeader = "frame,start_ms,update_ms,draw_ms,present_ms";

  /// A log that writes nothing.
  FrameLog() = default;
  /// Writes the log to `path` (made anew). Throws std::runtime_error naming the file and the
  /// reason when it cannot be made.
  explicit FrameLog(const std::string& path);
  /// Keeps the rows in memory for `text()` (the web page, which has no files).
  static FrameLog inMemory();
  ~FrameLog();
  FrameLog(FrameLog&&) noexcept;
  FrameLog& operator=(FrameLog&&) noexcept;

  [[nodiscard]] bool open() const { return out_ != nullptr || memory_; }

  /// A frame begins at `ms`; the previous frame's row is written.
  void start(double ms);
  /// The frame's update (timers, tweens, the stage's tick) ended at `ms`.
  void updated(double ms) { row_.update = ms; }
  /// The frame was drawn by `ms`.
  void drawn(double ms) { row_.draw = ms; }
  /// The frame reached the screen at `ms`.
  void presented(double ms);
  /// Writes the last row and flushes. Returns false (logged) when the file could not take it.
  bool finish();

  /// When the first frame reached the screen (negative until then).
  [[nodiscard]] double firstPresentMs() const { return firstPresent_; }
  /// The whole log so far, header included (in-memory logs; empty for the others).
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  struct Row {
    std::uint64_t frame = 0;
    double start = -1, update = -1, draw = -1, present = -1;
  };
  void writeRow();

  std::FILE* out_ = nullptr;
  std::string path_;
  bool memory_ = false;
  std::string text_;
  std::unique_ptr<char[]> buffer_;
  Row row_;
  double firstPresent_ = -1;
};

}  // namespace rt
