/*
 * Turns a sound key into a call on its bank. One function-local State keeps the catalogue alive
 * and points into its bank map, and the calls that take a key resolve it through Bank, doing
 * nothing more when that yields null. Until adopt has stored a catalogue, and again after Reset,
 * each key counts as unknown. The output and library fall back to EngineServices when UseOutput
 * gave none.
 */
#include "Engine/Sound/SoundSystem.hpp"

#include <set>

#include "Engine/EngineServices.hpp"
#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Timer.hpp"

namespace {

struct State {
  // At the end of the program the catalogue and the mixer go with this record, while the
  // timers they stop still exist (state() makes sure the timer list was there first).
  ~State() {
    banks = nullptr;
    soundscape.reset();
    SoundSystem::Mixer.reset();
  }
  std::shared_ptr<void> soundscape;  // the catalogue instance
  SoundSystem::BankMap* banks = nullptr;
  rt::AudioMixer* mixer = nullptr;
  rt::SoundLibrary* library = nullptr;
  std::set<std::string, std::less<>> reported;  // keys already logged as having no bank
};

State& state() {
  // Function-local statics are destroyed in reverse order of construction, so using the timer list
  // before s is built lets s be destroyed first.
  static const std::size_t timersFirst = rt::Timer::runningCount();
  (void)timersFirst;
  static State s;
  return s;
}

}  // namespace

void SoundSystem::adopt(std::shared_ptr<void> catalogue, std::shared_ptr<SndMixer> mixer, BankMap& banks) {
  State& s = state();
  mixer->Mute(0);
  Mixer = std::move(mixer);
  // Repointed before the old catalogue is released below, so banks never refers to a map that is
  // gone.
  s.banks = &banks;
  s.soundscape = std::move(catalogue);  // an earlier catalogue goes here
}

SoundBank* SoundSystem::Bank(std::string_view key) {
  State& s = state();
  if (s.banks) {
    const auto found = s.banks->find(key);
    if (found != s.banks->end()) return found->second.get();
  }
  // Keys are looked up as string_view and copied only on the first miss, which is also the one
  // that logs.
  if (s.reported.find(key) == s.reported.end()) {
    s.reported.emplace(key);
    rt::log::warn("sound: no bank for the key \"{}\"; it is not played", key);
  }
  return nullptr;
}

bool SoundSystem::IsPlaying(std::string_view key) {
  const SoundBank* bank = Bank(key);
  return bank && bank->Playing;
}

void SoundSystem::PlaySound(std::string_view key) {
  if (SoundBank* bank = Bank(key)) bank->Play();
}

void SoundSystem::StopSound(std::string_view key) {
  if (SoundBank* bank = Bank(key)) bank->Stop();
}

void SoundSystem::FadeAndStop(std::string_view key, double ms) {
  if (SoundBank* bank = Bank(key)) bank->Fade(0, ms, true);
}

void SoundSystem::FadeInAndPlay(std::string_view key, double ms) {
  SoundBank* bank = Bank(key);
  if (!bank) return;
  bank->Play();
  // Comes after Play, which sets the channel's volume: with a channel at 0.45 the ramp then runs
  // from 0 to 0.45.
  bank->Volume(0);
  bank->Fade(bank->Channel().Volume(), ms);
}

void SoundSystem::UseOutput(rt::AudioMixer* mixer, rt::SoundLibrary* library) {
  state().mixer = mixer;
  state().library = library;
}

rt::AudioMixer* SoundSystem::OutputMixer() {
  if (state().mixer) return state().mixer;
  return EngineServices::Get().mixer;
}

rt::SoundLibrary* SoundSystem::Library() {
  if (state().library) return state().library;
  return EngineServices::Get().sounds;
}

void SoundSystem::SoundsArrived() {
  if (rt::SoundLibrary* library = Library()) library->forgetMissing();
  if (!state().banks) return;
  for (auto& [key, bank] : *state().banks) bank->SoundsArrived();
}

void SoundSystem::Reset() {
  State& s = state();
  s.banks = nullptr;
  s.soundscape.reset();
  Mixer.reset();
  Settings.reset();
  s.mixer = nullptr;
  s.library = nullptr;
  s.reported.clear();
}
