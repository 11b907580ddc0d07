#pragma once
// Keeps what the log says while it lives, for a test to check that something was reported, and
// keeps it off the terminal (tests that provoke errors on purpose keep their output clean). When
// it goes, the log stops keeping and speaks on the terminal again. One lives at a time.
//
//   testsupport::LogCapture log;
//   store.flush();
//   EXPECT_NE(log.text().find("cannot write"), std::string::npos);

#include <string>

#include "Runtime/Core/Log.hpp"

namespace testsupport {

class LogCapture {
 public:
  /// Asks for no lines, only quiet: what the log would keep is formatted and stored, which a
  /// test of play that must not allocate cannot have.
  struct QuietOnly {};

  LogCapture() {
    rt::log::setQuiet(true);
    rt::log::capture(true);
  }
  explicit LogCapture(QuietOnly) { rt::log::setQuiet(true); }
  ~LogCapture() {
    rt::log::capture(false);
    rt::log::setQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Everything logged since the capture began or was last cleared.
  [[nodiscard]] std::string text() const { return rt::log::captured(); }
  /// Forgets what was kept so far (between the cases of a table).
  void clear() { rt::log::capture(true); }
};

}  // namespace testsupport
