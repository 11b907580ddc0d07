/*
 * Places attached sounds by polling: a timer runs Calculate, which refreshes the listening point,
 * then pans and scales the listed banks. The timer stops once the list is empty, and the next
 * AddItem restarts it.
 */
#include "Engine/Sound/Listener2D.hpp"

#include <algorithm>

#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Tools/Camera2D.hpp"

Listener2D::Listener2D(Camera2D* camera) {
  Cam = camera;
  updater_.SetCallback([this] { Calculate(); });
  updater_.Start();
}

Listener2D::~Listener2D() = default;

void Listener2D::AddItem(SoundBank& bank) {
  if (items_.empty()) Start();
  if (std::find(items_.begin(), items_.end(), &bank) == items_.end()) items_.push_back(&bank);
}

void Listener2D::RemoveItem(SoundBank& bank) { std::erase(items_, &bank); }

void Listener2D::Calculate() {
  if (Cam) Pos = Cam->Pos + Cam->GameResolution() * 0.5;
  // The index advances only when a bank stays, because an erase shifts the next one into slot i.
  for (std::size_t i = 0; i < items_.size();) {
    SoundBank& bank = *items_[i];
    const std::shared_ptr<GameObject> object = bank.AttachedTo();
    if (!object) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const SndChannel& channel = bank.Channel();
    if (channel.Mute() == 0) {
      bank.Pan(CalculatePan(object->Pos));
      // With DistanceFactorZ 20, depth 40 gives half the channel volume; depth 10 gives 2, capped
      // at 1.
      bank.Volume(channel.Volume() * std::min(DistanceFactorZ / object->Z, 1.0));
    }
    if (bank.Stopped || !bank.Playing || bank.PositionalLock) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (items_.empty()) Stop();
}

double Listener2D::CalculatePan(const rt::Point& p) const { return (p.x - Pos.x) * DistanceFactor / Pos.x; }
