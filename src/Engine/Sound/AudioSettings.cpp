/*
 * Builds the volume holders here because make_shared needs the complete SndChannel, only
 * forward-declared in the header.
 */
#include "Engine/Sound/AudioSettings.hpp"

#include "Engine/Sound/SndChannel.hpp"

AudioSettings::AudioSettings()
    : Music(std::make_shared<SndChannel>(1, 0, 1)),
      Sfx(std::make_shared<SndChannel>(1, 0, 1)),
      Speech(std::make_shared<SndChannel>(1, 0, 1)) {}

AudioSettings::~AudioSettings() = default;
