#pragma once
// What the engine and the game use of the running app: the mixer and the sound assets, the
// symbol library, the player's settings and the frame's pixel scale. The app fills one in
// (App::services()); the program's root hands it to the engine once at start-up, so nothing
// above the runtime looks the app up.

#include <functional>

namespace rt {

class AudioMixer;
class PlayerSettings;
class SoundLibrary;
class SymbolLibrary;

struct RuntimeServices {
  AudioMixer* mixer = nullptr;         ///< every sound plays through it
  SoundLibrary* sounds = nullptr;      ///< sound assets by type name
  SymbolLibrary* symbols = nullptr;    ///< the game's art, symbol by symbol
  PlayerSettings* settings = nullptr;  ///< volumes and mute, saved for the next start
  /// Frame pixels per stage unit as the window shows the stage now (the larger of the two
  /// axes); empty when nothing is shown.
  std::function<double()> pixelsPerUnit;
};

}  // namespace rt
