#pragma once

#include <string>

/// A developer tool's command line, read in order: options, their values and the plain
/// arguments between them. "--help" or "-h" anywhere prints the usage and ends the tool with
/// status 0; a mistake prints "TOOL: MESSAGE" and the usage to stderr and ends it with status 2,
/// every tool's status for bad usage.
///
///   ToolArguments args("levelcheck", kUsage, argc, argv);
///   while (args.next()) {
///     if (args.arg() == "--assets") assets = args.value("a folder");
///     else if (args.isOption()) args.unknownOption();
///     else files.emplace_back(args.arg());
///   }
class ToolArguments {
 public:
  ToolArguments(std::string tool, std::string usage, int argc, char** argv);

  /// Steps to the next argument; false when there are no more.
  bool next();
  /// The argument `next` stepped to.
  [[nodiscard]] const std::string& arg() const { return arg_; }
  /// Whether the argument is an option ("-x", "--name"); a lone "-" is a plain argument.
  [[nodiscard]] bool isOption() const { return arg_.size() > 1 && arg_[0] == '-'; }
  /// The argument after the current option, consumed as its value; "OPTION needs WHAT" when
  /// the command line ends first.
  std::string value(const std::string& what = "a value");

  /// Ends the tool for an option it does not know.
  [[noreturn]] void unknownOption() const;
  /// Ends the tool for bad usage found while reading the command line or after it.
  [[noreturn]] void fail(const std::string& message) const;

 private:
  std::string tool_, usage_;
  int argc_;
  char** argv_;
  int at_ = 0;  // index of arg_ in argv_
  std::string arg_;
};
