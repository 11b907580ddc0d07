/*
 * Runs named banks as one unit, each holding a back pointer that Add sets and Remove or the
 * destructor clears. Play and Stop switch the shared clock first, then the tracks; Fade goes
 * straight to the tracks.
 */
#include "Engine/Sound/MusicSlot.hpp"

#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SyncClock.hpp"

MusicSlot::MusicSlot(SyncClock& clock) : Clock(&clock) {}

MusicSlot::~MusicSlot() {
  // Banks are shared and may outlive the slot; one that now points to another slot keeps that
  // pointer.
  for (auto& [name, bank] : Tracks)
    if (bank->ParentMusicSlot == this) bank->ParentMusicSlot = nullptr;
}

void MusicSlot::Add(const std::string& name, std::shared_ptr<SoundBank> bank) {
  ++TrackCount;
  bank->ParentMusicSlot = this;
  Tracks[name] = std::move(bank);
}

void MusicSlot::Remove(std::string_view name) {
  const auto found = Tracks.find(name);
  if (found == Tracks.end()) return;
  if (found->second->ParentMusicSlot == this) found->second->ParentMusicSlot = nullptr;
  Tracks.erase(found);
  --TrackCount;
}

void MusicSlot::Play(const std::shared_ptr<GameObject>& object) {
  Clock->Start();
  for (auto& [name, bank] : Tracks) {
    if (object) bank->AttachedTo(object);
    if (!bank->AddedToClock) {
      Clock->AddSample(*bank);
    } else {
      // Already registered, so only the flag is cleared.
      bank->Stopped = false;
    }
  }
}

void MusicSlot::Stop() {
  Clock->Stop();
  for (auto& [name, bank] : Tracks) bank->Stop();
}

void MusicSlot::Fade(double volume, double ms, bool stop, const std::function<void()>& onFinish) {
  for (auto& [name, bank] : Tracks) bank->Fade(volume, ms, stop, onFinish);
}
