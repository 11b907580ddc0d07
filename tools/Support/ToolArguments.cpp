/*
 * Walks the command line with one index that `next` and `value` both advance, so a value is not
 * read again as an argument. Every usage error ends in `fail`, which does not return.
 */
#include "Support/ToolArguments.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

ToolArguments::ToolArguments(std::string tool, std::string usage, int argc, char** argv)
    : tool_(std::move(tool)), usage_(std::move(usage)), argc_(argc), argv_(argv) {}

bool ToolArguments::next() {
  if (at_ + 1 >= argc_) return false;
  arg_ = argv_[++at_];
  if (arg_ == "--help" || arg_ == "-h") {
    std::fputs(usage_.c_str(), stdout);
    std::exit(0);
  }
  return true;
}

std::string ToolArguments::value(const std::string& what) {
  // `value` leaves arg_ alone, so the message still names the option.
  if (at_ + 1 >= argc_) fail(arg_ + " needs " + what);
  return argv_[++at_];
}

void ToolArguments::unknownOption() const { fail("unknown option '" + arg_ + "'"); }

void ToolArguments::fail(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n%s", tool_.c_str(), message.c_str(), usage_.c_str());
  std::exit(2);
}
