/*
 * Gathers the times of one frame in a pending row and writes it as a CSV line once the next frame
 * starts or the log is finished, either to a file or to a string. Beginning a frame therefore has
 * to come before reporting its phases, and the last row appears only on finishing, which the
 * destructor also does.
 */
#include "Runtime/App/FrameLog.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "Runtime/Core/Log.hpp"

namespace rt {
namespace {

constexpr std::size_t kFileBuffer = 64 * 1024;
// Room for a quarter of an hour of rows at 40 frames a second before the text has to grow.
constexpr std::size_t kMemoryRoom = 40 * 60 * 15 * 48;

// One field: three decimals, or nothing for a phase the frame did not have.
char* field(char* at, char* end, double ms) {
  // Row's times start at -1, so a phase that was never reported stays below 0 and leaves its field
  // empty.
  if (ms < 0) return at;
  const auto r = fmt::format_to_n(at, std::size_t(end - at), "{:.3f}", ms);
  return r.out;
}

}  // namespace

FrameLog::FrameLog(const std::string& path) : path_(path) {
  out_ = std::fopen(path.c_str(), "wb");
  if (!out_) throw std::runtime_error(fmt::format("--frame-log: cannot write {}: {}", path, std::strerror(errno)));
  buffer_ = std::make_unique<char[]>(kFileBuffer);
  // Must come before the first write to the stream. stdio uses this array until fclose, so buffer_
  // has to live as long as out_ is open.
  std::setvbuf(out_, buffer_.get(), _IOFBF, kFileBuffer);
  std::fputs(kHeader, out_);
  std::fputc('\n', out_);
}

FrameLog FrameLog::inMemory() {
  FrameLog log;
  log.memory_ = true;
  log.text_.reserve(kMemoryRoom);
  log.text_ += kHeader;
  log.text_ += '\n';
  return log;
}

FrameLog::~FrameLog() { finish(); }

FrameLog::FrameLog(FrameLog&& o) noexcept { *this = std::move(o); }

FrameLog& FrameLog::operator=(FrameLog&& o) noexcept {
  if (this == &o) return *this;
  // Writes this log's own last row and closes its file before the members are replaced. The
  // exchanges below leave the source closed, so its destructor writes nothing.
  finish();
  out_ = std::exchange(o.out_, nullptr);
  path_ = std::move(o.path_);
  memory_ = std::exchange(o.memory_, false);
  text_ = std::move(o.text_);
  buffer_ = std::move(o.buffer_);
  row_ = o.row_;
  firstPresent_ = o.firstPresent_;
  return *this;
}

void FrameLog::start(double ms) {
  writeRow();
  row_ = Row{row_.frame + 1, ms};
}

void FrameLog::presented(double ms) {
  row_.present = ms;
  if (firstPresent_ < 0) firstPresent_ = ms;
}

void FrameLog::writeRow() {
  if (row_.frame == 0 || !open()) return;
  char line[160];
  char* const end = line + sizeof line;
  char* at = fmt::format_to_n(line, sizeof line, "{},", row_.frame).out;
  at = field(at, end, row_.start);
  *at++ = ',';
  at = field(at, end, row_.update);
  *at++ = ',';
  at = field(at, end, row_.draw);
  *at++ = ',';
  at = field(at, end, row_.present);
  *at++ = '\n';
  if (out_)
    std::fwrite(line, 1, std::size_t(at - line), out_);
  else
    text_.append(line, std::size_t(at - line));
}

bool FrameLog::finish() {
  writeRow();
  // Frame 0 means no pending row, so a second finish cannot write the last one twice.
  row_.frame = 0;
  if (!out_) return true;
  const bool written = !std::ferror(out_);
  // fclose stands first so that it runs even after a failed write. It also flushes the buffer,
  // which can fail by itself.
  const bool good = (std::fclose(out_) == 0) && written;
  out_ = nullptr;
  if (!good) log::error("cannot write the frame log {}: {}", path_, std::strerror(errno));
  return good;
}

}  // namespace rt
