// The command line of ladybug-bay, any bytes split at NUL into its arguments (as argv holds
// them): it is read or refused with one message, and the argv form reads it as the list form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzExpect.hpp"
#include "Runtime/App/CommandLine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(size > 0 ? 1 : 0);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += char(data[i]);
  }
  const rt::CommandLine::Result fromList = rt::CommandLine::parse(args);
  fuzzExpect(fromList.options.has_value() != !fromList.error.empty(), "a command line is both read and refused");

  std::vector<const char*> argv{"ladybug-bay"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const rt::CommandLine::Result fromArgv = rt::CommandLine::parse(int(argv.size()), argv.data());
  fuzzExpect(fromArgv.error == fromList.error, "argv and the argument list are read differently");
  return 0;
}
