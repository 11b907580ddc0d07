#include "Engine/Sound/Sample.hpp"

#include <cstdint>
#include <unordered_map>

#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Runtime/Audio/AudioMixer.hpp"
#include "Runtime/Audio/SoundLibrary.hpp"

namespace {

std::shared_ptr<const rt::SoundData> load(const std::string& assetType) {
  rt::SoundLibrary* library = SoundSystem::Library();
  return library ? library->get(assetType) : nullptr;
}

// The samples alive, by serial number. A play's completion names its sample by serial, so that
// one which ends after its sample is gone finds nothing, and the handler stays small enough for
// the channel to keep without the heap. Never destroyed: samples owned by statics go at exit.
std::unordered_map<std::uint64_t, Sample*>& liveSamples() {
  static auto* live = new std::unordered_map<std::uint64_t, Sample*>;
  return *live;
}
std::uint64_t nextSerial = 1;

}  // namespace

Sample& Sample::Create(std::string_view assetType, SoundBank& bank) {
  return bank.AddSample(std::make_unique<Sample>(assetType, bank));
}

Sample::Sample(std::string_view assetType, SoundBank& bank) : SndBank(&bank), serial_(nextSerial++) {
  liveSamples().emplace(serial_, this);
  SoundFile(assetType);
}

// Nothing to stop here: the runtime's mixer may already be gone at the end of the program, and
// a play that is still sounding finds its sample gone when it ends.
Sample::~Sample() { liveSamples().erase(serial_); }

void Sample::SoundFile(std::string_view assetType) {
  assetType_ = assetType;
  sound_ = load(assetType_);
  Length = sound_ ? sound_->lengthMs() : 0;
}

bool Sample::Play(int repeats) {
  if (Channel.position() + Offset > Length) Offset = 0;
  rt::AudioMixer* mixer = SoundSystem::OutputMixer();
  if (!mixer || !sound_) return false;
  rt::SoundChannel granted = mixer->play(sound_, startPosition_ + Offset, Loop ? rt::AudioMixer::kForever : repeats,
                                         static_cast<float>(volume_), static_cast<float>(pan_));
  if (!granted.valid()) return false;
  Channel = granted;
  listen();
  Playing = true;
  return true;
}

void Sample::listen() {
  // Holds only the serial: every play sets its handler without allocating, and an earlier play
  // that ends after the sample is gone does nothing.
  Channel.setOnComplete([serial = serial_] {
    const auto& live = liveSamples();
    const auto it = live.find(serial);
    if (it == live.end()) return;
    if (it->second->Loop) {
      it->second->SoundLoopComplete();
    } else {
      it->second->SoundComplete();
    }
  });
}

void Sample::Stop() {
  Channel.stop();
  Playing = false;
}

void Sample::SoundLoopComplete() {
  rt::AudioMixer* mixer = SoundSystem::OutputMixer();
  if (!mixer || !sound_) return;
  Channel = mixer->play(sound_, 0, rt::AudioMixer::kForever, static_cast<float>(volume_), static_cast<float>(pan_));
  if (Channel.valid()) listen();
}

void Sample::SoundComplete() {
  startPosition_ = 0;
  Playing = false;
  // A copy, because the callback may give this sample a new one while it runs.
  if (OnComplete) {
    const std::function<void()> fn = OnComplete;
    fn();
  }
}

void Sample::Volume(double v) {
  volume_ = v > 0 ? v : 0;
  if (Channel.valid()) Channel.setVolume(static_cast<float>(volume_));
}

void Sample::Pan(double p) {
  pan_ = p;
  if (Channel.valid()) Channel.setPan(static_cast<float>(pan_));
}

double Sample::Position() const { return Channel.position(); }

void Sample::Position(double ms) { startPosition_ = ms; }
