#pragma once
// The debug log: every diagnostic of the runtime, the engine and the game goes through here.
// Lines go to the file opened with `openFile`, if any; the terminal (stderr) hears only warnings
// and errors, so a normal run stays quiet, unless `setVerbose` asks for every line there too.

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace rt::log {

enum class Level { Debug, Info, Warn, Error };

/// Writes one line at the given level. Thread-safe (the audio thread may log).
void write(Level level, std::string_view message);

/// Also append every later line to `path`. Returns false (and logs why) if it cannot be opened.
bool openFile(const std::string& path);

/// Lines below this level are dropped. The default is Info; `LB_LOG=debug` lowers it (and
/// makes the log verbose).
void setThreshold(Level level);
/// Whether info (and debug) lines reach the terminal too (--verbose). Default false.
void setVerbose(bool verbose);
/// Whether a line at `level` would go anywhere (shown, written or captured): the helpers below
/// format nothing for a line nobody keeps, so a dropped debug line costs no allocation.
[[nodiscard]] bool wanted(Level level);

/// Keeps the last lines written, so tests can check that something was reported.
/// `capture(true)` clears the buffer and starts keeping; `captured()` returns what was kept.
void capture(bool on);
std::string captured();

/// Suppresses stderr output (tests that provoke errors on purpose keep their output clean).
void setQuiet(bool quiet);

template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) {
  if (wanted(Level::Debug)) write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  if (wanted(Level::Info)) write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) {
  write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace rt::log
