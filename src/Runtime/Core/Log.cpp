/*
 * Sends a log line to up to three places: a capture buffer, stderr and a file. Settings and buffer
 * share one State, which is read and changed under its mutex. The header's helpers for debug and
 * info ask wanted() first and then call write(), which locks again and decides afresh, so a
 * setting may change between the two.
 */
#include "Runtime/Core/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace rt::log {
namespace {

struct State {
  std::mutex mutex;
  FILE* file = nullptr;
  Level threshold = Level::Info;
  bool verbose = false;
  bool quiet = false;
  bool capturing = false;
  std::string captured;
  State() {
    if (const char* env = std::getenv("LB_LOG"); env && std::strcmp(env, "debug") == 0) {
      threshold = Level::Debug;
      verbose = true;
    }
  }
};

State& state() {
  // Built on the first call, so logging from another file's static initialiser works; LB_LOG is
  // read at that moment only.
  static State s;
  return s;
}

const char* tag(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

bool shownOnTerminal(const State& s, Level level) { return !s.quiet && (s.verbose || level >= Level::Warn); }

}  // namespace

void write(Level level, std::string_view message) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Capturing precedes the threshold test, so a debug line is kept even when the threshold is
  // Info.
  if (s.capturing) {
    s.captured.append(message);
    s.captured.push_back('\n');
  }
  if (level < s.threshold) return;
  if (shownOnTerminal(s, level))
    std::fprintf(stderr, "ladybug-bay: %s: %.*s\n", tag(level), int(message.size()), message.data());
  if (s.file) {
    std::fprintf(s.file, "%s: %.*s\n", tag(level), int(message.size()), message.data());
    std::fflush(s.file);
  }
}

bool wanted(Level level) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.capturing || (level >= s.threshold && (s.file || shownOnTerminal(s, level)));
}

bool openFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // Must run before the lock below: error() ends in write(), which takes the same non-recursive
    // mutex.
    error("cannot open log file {}: {}", path, std::strerror(errno));
    return false;
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  return true;
}

void setThreshold(Level level) {
  std::lock_guard lock(state().mutex);
  state().threshold = level;
}

void setVerbose(bool verbose) {
  std::lock_guard lock(state().mutex);
  state().verbose = verbose;
}

void capture(bool on) {
  std::lock_guard lock(state().mutex);
  state().capturing = on;
  // Switching capture off clears the buffer too, so read captured() first.
  state().captured.clear();
}

std::string captured() {
  std::lock_guard lock(state().mutex);
  return state().captured;
}

void setQuiet(bool quiet) {
  std::lock_guard lock(state().mutex);
  state().quiet = quiet;
}

}  // namespace rt::log
