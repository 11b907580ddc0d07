/*
 * Builds the shared services around one display root and keeps them in static pointers. Player
 * settings, when present, supply the starting volumes and mute state, and the mute key writes its
 * result back to them.
 */
#include "Game/GameSettings.hpp"

#include "Engine/EngineServices.hpp"
#include "Engine/Sound/AudioSettings.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/GraphicsSettings.hpp"
#include "Engine/Tools/KeyManager.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/DialogKeys.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Store/PlayerSettings.hpp"

void GameSettings::Init(const std::shared_ptr<rt::DisplayObjectContainer>& root) {
  rt::PlayerSettings* player = EngineServices::Get().settings;

  // Audio first: the catalogue builds its mixer on these settings. The volumes are the
  // player's (0.45 and 0.5 until they change them).
  Audio = std::make_shared<AudioSettings>();
  Audio->Music->Volume(player ? player->musicVolume : 0.45);
  Audio->Sfx->Volume(player ? player->effectsVolume : 0.5);
  Audio->DistanceFactor = 0.5;
  SoundSystem::Settings = Audio;
  SoundSystem::Init<Sounds>();
  // The catalogue starts unmuted; --mute (or the player's setting) starts the run muted.
  if (player && player->muted) SoundSystem::Mixer->Mute(1);

  Graphics = std::make_shared<GraphicsSettings>(root);
  Graphics->FrameRate(40);
  Graphics->Quality(GraphicsSettings::LOW);

  Cam = std::make_shared<Camera2D>(root);
  Cam->SetResolution(800, 600);
  Cam->Constrains = Camera2D::Constraints{.left = 1, .top = -1000, .right = 1, .down = 1};
  Cam->AddLayer(LayerDescriptor{.name = "Back", .zDistance = 1});
  Cam->AddLayer(LayerDescriptor{.name = "Front", .zDistance = 1, .dontSortDepth = true});
  Cam->GetLayer("Front")->AutoClearGraphics = true;
  // No AddLayer call here makes "default", so the camera has to bring that layer itself.
  Cam->GetLayer("default")->AutoClearGraphics = true;

  // The current stage stands in for a root that is not on one yet. With neither, Init ends early:
  // Keys stays unset and the dialog keys are not bound, but sound, graphics and camera are already
  // set up.
  rt::Stage* stage = root->stage() ? root->stage() : rt::Stage::current();
  if (!stage) {
    rt::log::warn("GameSettings: no stage for the key bindings; the mute key is off");
    return;
  }
  Keys = std::make_shared<KeyManager>(*stage);
  Keys->Add("Mute", "m", [] {
    if (!SoundSystem::Mixer) return;
    SoundSystem::Mixer->ToggleMute();
    // The player's choice holds for the next start too.
    if (rt::PlayerSettings* p = EngineServices::Get().settings) {
      // Read after the toggle, so the new state is saved: a press that leaves Mute() at 1 stores
      // true.
      p->muted = SoundSystem::Mixer->Mute() == 1;
      p->save();
    }
  });
  DialogKeys::Bind(*Keys);
}

void GameSettings::Reset() {
  // Released in reverse order of building, so the key binding goes before the mixer it toggles.
  Keys.reset();
  Cam.reset();
  Graphics.reset();
  SoundSystem::Reset();
  Audio.reset();
}
