// An input script, any bytes: it is read or refused with one line naming the file and the line.
// A script that is read formats to text that reads back to the same events and seed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzExpect.hpp"
#include "Runtime/App/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rt::ParsedScript parsed =
      rt::InputScript::parseText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzzed.txt");
  if (!parsed.script) {
    fuzzExpect(parsed.error.rfind("fuzzed.txt", 0) == 0, "a refused script's message does not start with its file");
    return 0;
  }
  const std::string text = rt::InputScript::format(parsed.script->events, parsed.script->seed);
  const rt::ParsedScript again = rt::InputScript::parseText(text, "formatted.txt");
  fuzzExpect(again.script.has_value(), "a formatted script does not read back");
  fuzzExpect(again.script->events == parsed.script->events, "a formatted script reads back to other events");
  fuzzExpect(again.script->seed == parsed.script->seed, "a formatted script reads back to another seed");
  return 0;
}
