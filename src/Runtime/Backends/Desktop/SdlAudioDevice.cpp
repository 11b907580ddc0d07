#include "Runtime/Backends/Desktop/SdlAudioDevice.hpp"

#include <SDL.h>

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

}  // namespace

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, int bufferFrames) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio: cannot start SDL audio ({}); the game runs silent", SDL_GetError());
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
      log::warn("audio: cannot open a sound device ({}); the game runs silent", SDL_GetError());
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
