#include "Runtime/Backends/Desktop/SdlAudioDevice.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/HeadlessAudio.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt {
namespace {

// SDL's audio thread: one block of interleaved stereo float.
void fillBlock(void* mixer, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(mixer)->render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// ALSA's own complaints (a machine with no sound card prints a dozen lines of them while SDL
// looks for a device) go to the debug log instead of the player's terminal.
void alsaToDebugLog(const char* file, int line, const char* function, int, const char* format, ...) {
  if (!log::wanted(log::Level::Debug)) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log::debug("audio: ALSA {}:{} ({}): {}", file ? file : "?", line, function ? function : "?", text);
}

// SDL loads ALSA itself, at run time; the handler goes into that same library, when there is one.
void quietenAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaToDebugLog);
  // Left open: SDL and the handler use it for as long as the program runs.
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, int bufferFrames) : mixer_(mixer) {
  quietenAlsa();
  // A computer without sound is no fault of the player's: the silent run is told in the log only.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info("audio: cannot start SDL audio ({}); the game runs silent", SDL_GetError());
  } else {
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(bufferFrames);
    want.callback = fillBlock;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer keeps its rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      log::info("audio: cannot open a sound device ({}); the game runs silent", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      bufferFrames_ = have.samples;
      log::info("audio: {} at {} Hz, {} frames a block", SDL_GetCurrentAudioDriver(), have.freq, have.samples);
      mixer_.streamer().startThread();
      SDL_PauseAudioDevice(device_, 0);
    }
  }
  if (device_ == 0) silent_ = std::make_unique<HeadlessAudio>(mixer_, clock::now());
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  mixer_.streamer().stopThread();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::update(double clockMs) {
  if (silent_) silent_->update(clockMs);
}

}  // namespace rt
