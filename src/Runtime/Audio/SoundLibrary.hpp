#pragma once
// The game's sound assets by type name ("Bug_Throw_1_snd"), read from NAME.wav or NAME.ogg in
// one directory (the build writes them to <build>/assets/sounds). A sound is read on its first
// request and kept: an effect decoded into memory at the mixer's rate, a sound longer than the
// streaming threshold (music) described for streaming. A name without a readable file gives
// null and one log line naming the file and the reason; the game plays nothing for it.
// Main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Runtime/Audio/SoundData.hpp"

namespace rt {

class SoundLibrary {
 public:
  static constexpr double kStreamAboveMs = 10000;  // longer sounds are streamed

  SoundLibrary(std::filesystem::path directory, int sampleRate, double streamAboveMs = kStreamAboveMs);

  /// The sound of that type name, read on first use; null if it cannot be had (logged once per name).
  std::shared_ptr<const SoundData> get(std::string_view typeName);
  /// Forgets which names had no file, so that the next request reads again: files may arrive
  /// after start-up (the web page fetches its music once the menu shows).
  void forgetMissing();

  [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }

 private:
  std::shared_ptr<const SoundData> load(const std::string& typeName) const;

  std::filesystem::path directory_;
  int sampleRate_;
  double streamAboveMs_;
  std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> sounds_;  // null: known to fail
};

}  // namespace rt
