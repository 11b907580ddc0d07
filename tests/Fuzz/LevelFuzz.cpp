// A level layout, any bytes, read as levelcheck reads it: through the game's symbol reader, its
// own art and class registry, built into the level's children and checked. Whatever the bytes,
// the checker answers with faults (or none), each naming the file; nothing escapes it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzExpect.hpp"
#include "Game/LevelChecker.hpp"
#include "Runtime/Core/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::log::setQuiet(true), true);
  static const LevelChecker checker(LB_SOURCE_DIR "/assets/symbols");
  (void)quiet;
  const std::string file = "Level7.json";
  for (const std::string& fault : checker.CheckText(std::string_view(reinterpret_cast<const char*>(data), size), file))
    fuzzExpect(fault.compare(0, file.size(), file) == 0, "a fault of the layout does not name its file");
  return 0;
}
