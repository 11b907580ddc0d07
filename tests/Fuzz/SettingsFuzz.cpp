// The player's settings file as the game reads it at start-up: any bytes. The settings taken
// from it, saved and read back must be the ones taken the first time, unknown keys included
// (the second save writes the same file as the first).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzExpect.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/PlayerSettings.hpp"
#include "ScratchDir.hpp"

namespace {

bool sameSettings(const rt::PlayerSettings& a, const rt::PlayerSettings& b) {
  return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume && a.muted == b.muted &&
         a.windowMode == b.windowMode && a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::log::setQuiet(true), true);
  static const ScratchDir scratch;
  (void)quiet;
  scratch.reset("settings.json", std::string_view(reinterpret_cast<const char*>(data), size));

  rt::PlayerSettings first = rt::PlayerSettings::load(scratch.path());
  first.save();
  const std::string saved = scratch.read("settings.json");
  rt::PlayerSettings second = rt::PlayerSettings::load(scratch.path());
  fuzzExpect(sameSettings(first, second), "the settings read back from their save differ from what was read");
  second.save();
  fuzzExpect(scratch.read("settings.json") == saved, "saving the read-back settings again writes another file");
  return 0;
}
