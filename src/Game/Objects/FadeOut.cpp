#include "Game/Objects/FadeOut.hpp"

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Thread.hpp"

void FadeOut::Start(GameObject& obj, std::unique_ptr<Thread>& slot) {
  slot = std::make_unique<Thread>(StepMs, Steps);
  std::weak_ptr<rt::DisplayObject> weak = obj.self();
  slot->SetCallback([weak] {
    if (auto o = weak.lock()) o->alpha(o->alpha() - StepAlpha);
  });
  slot->OnEnd([weak] {
    if (auto o = weak.lock()) static_cast<GameObject&>(*o).Remove();
  });
  slot->Start();
}
