// An actor with three animation states (wobble loops, hop and spin run once) that cycles
// through them: each run's end callback starts the next state.

#include "Engine/Objects/Actor.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Sandbox/SandboxScene.hpp"

namespace sandbox {
namespace {

class SandboxActor : public Actor {
 public:
  void InitAnimStates() override {
    AnimStates["wobble"] = {.Speed = 40, .Loop = true};
    AnimStates["hop"] = {.Speed = 35};
    AnimStates["spin"] = {.Speed = 30};
  }
};

}  // namespace

void actor(rt::App& app) {
  SandboxScene s(app, "Actor: states wobble (loops), hop and spin (once), each end starting the next");
  app.symbols().registerClass<SandboxActor>("SandboxActor");
  auto bug = std::dynamic_pointer_cast<SandboxActor>(app.symbols().instantiate("SandboxActor"));
  if (!bug) return;
  bug->scaleX(1.6);
  bug->scaleY(1.6);
  s.cam->Add(bug);
  bug->Pos = {400, 330};
  bug->Scale = {1.6, 1.6};
  auto state = s.text("", 0, 460, 28, 0xF26B5B, true);

  std::weak_ptr<SandboxActor> weak = bug;
  auto show = [weak, state](const std::string& name) {
    if (auto b = weak.lock()) {
      b->SetAnimState(name);
      state->text(name);
    }
  };
  bug->AnimStates["hop"].OnEnd = [show] { show("spin"); };
  bug->AnimStates["spin"].OnEnd = [show] { show("wobble"); };
  show("wobble");
  // A looping state never ends by itself: after two seconds of wobbling, hop.
  auto next = std::make_shared<rt::Timer>(3000);
  next->onTick = [weak, show] {
    if (auto b = weak.lock(); b && b->AnimState() == "wobble") show("hop");
  };
  next->start();
  bug->CreateUpdateObject().OnUpdate = [next] {};
}

}  // namespace sandbox
