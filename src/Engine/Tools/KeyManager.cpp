#include "Engine/Tools/KeyManager.hpp"

#include "Engine/Tools/KeyCodes.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Events/Event.hpp"

namespace {

std::function<void()> orNothing(std::function<void()> fn) {
  return fn ? std::move(fn) : std::function<void()>([] {});
}

std::string utf8(unsigned c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return s;
}

}  // namespace

KeyDef::KeyDef(std::string key) { Key(std::move(key)); }

void KeyDef::Key(std::string key) {
  key_ = std::move(key);
  Code = KeyCodes::Match(key_);
}

KeyManager::KeyManager(rt::Stage& stage) : stage_(stage.weak_from_this()) {
  listen();
  stage.focus(&stage);
}

KeyManager::~KeyManager() { Stop(); }

rt::Stage* KeyManager::targetStage() const { return static_cast<rt::Stage*>(stage_.lock().get()); }

void KeyManager::listen() {
  auto stage = stage_.lock();
  if (!stage) return;
  // A listener taken off during a dispatch still hears that dispatch: one of a manager that a
  // handler of another destroyed (the level's, when Enter quits the level) must do nothing.
  const std::weak_ptr<bool> alive = alive_;
  downId_ = stage->addEventListener(rt::events::KeyDown, [this, alive](rt::Event& e) {
    if (!alive.expired()) KeyListenerDown(static_cast<rt::KeyboardEvent&>(e));
  });
  upId_ = stage->addEventListener(rt::events::KeyUp, [this, alive](rt::Event& e) {
    if (!alive.expired()) KeyListenerUp(static_cast<rt::KeyboardEvent&>(e));
  });
  frameId_ = stage->addEventListener(rt::events::EnterFrame, [this, alive](rt::Event&) {
    if (!alive.expired()) Process();
  });
  running_ = true;
}

void KeyManager::Stop() {
  if (!running_) return;
  if (auto stage = stage_.lock()) {
    stage->removeEventListener(downId_);
    stage->removeEventListener(upId_);
    stage->removeEventListener(frameId_);
  }
  downId_ = upId_ = frameId_ = 0;
  running_ = false;
}

void KeyManager::Resume() {
  if (!running_) listen();
}

KeyDef& KeyManager::Add(const std::string& action, std::string keyName, std::function<void()> onDown,
                        std::function<void()> onUp, std::function<void()> onHold) {
  auto def = std::make_shared<KeyDef>(std::move(keyName));
  def->OnDown = orNothing(std::move(onDown));
  def->OnUp = orNothing(std::move(onUp));
  def->OnHold = orNothing(std::move(onHold));
  KeyDef& ref = *def;
  KA_List.insert_or_assign(action, std::move(def));
  return ref;
}

void KeyManager::Remove(const KeyDef& binding) {
  for (auto it = KA_List.begin(); it != KA_List.end(); ++it) {
    if (it->second.get() != &binding) continue;
    if (processing_) {
      // The pass is walking the map: empty the slot; it is dropped when the pass ends.
      it->second.reset();
      removedDuringPass_ = true;
    } else {
      KA_List.erase(it);
    }
    return;
  }
}

void KeyManager::Flush() {
  if (processing_) {
    for (auto& entry : KA_List) entry.second.reset();
    removedDuringPass_ = true;
  } else {
    KA_List.clear();
  }
  Stop();
}

void KeyManager::compact() {
  std::erase_if(KA_List, [](const auto& e) { return e.second == nullptr; });
  removedDuringPass_ = false;
}

void KeyManager::Process() {
  processing_ = true;
  // A handler may add bindings (the map keeps its iterators) or remove them (their slots are
  // emptied); the binding being handled stays alive through the local reference.
  for (auto it = KA_List.begin(); it != KA_List.end(); ++it) {
    const std::shared_ptr<KeyDef> def = it->second;
    if (!def) continue;
    if (def->Released && !def->ExecutedUp) {
      def->ExecutedUp = true;
      def->ExecutedDown = false;
      def->OnUp();
    }
    if (def->Pressed && !def->ExecutedDown) {
      def->ExecutedUp = false;
      def->ExecutedDown = true;
      def->OnDown();
    }
    if (def->Pressed) def->OnHold();
  }
  processing_ = false;
  if (removedDuringPass_) compact();
}

void KeyManager::KeyListenerDown(const rt::KeyboardEvent& e) {
  downCode_ = static_cast<int>(e.keyCode);
  if (EnableBuffer && downCode_ != previousCode_) {
    switch (e.charCode) {
      case 8:
        if (!TextBuffer.empty()) TextBuffer.pop_back();
        break;
      case 32: TextBuffer.emplace_back(" "); break;
      case 27:
      case 13:
      case 16:
      case 17:
      case 9:
      case 0: break;  // no character to keep
      default: TextBuffer.push_back(utf8(e.charCode)); break;
    }
    if (OnBufferChange) OnBufferChange();
  }
  CheckDown(downCode_);
  previousCode_ = downCode_;
}

void KeyManager::KeyListenerUp(const rt::KeyboardEvent& e) {
  upCode_ = static_cast<int>(e.keyCode);
  previousCode_ = -1;
  CheckUp(upCode_);
}

// Codes below 0 name no key (an unknown name, or "F10"): such bindings never fire, whatever
// code an event carries.
void KeyManager::CheckDown(int code) {
  for (auto& [action, def] : KA_List) {
    if (!def || def->Code < 0 || def->Code != code) continue;
    def->Pressed = true;
    def->Released = false;
    // Every repeat of a held Enter counts as a new press.
    if (def->Key() == "Enter") def->ExecutedDown = false;
  }
}

void KeyManager::CheckUp(int code) {
  for (auto& [action, def] : KA_List) {
    if (!def || def->Code < 0 || def->Code != code) continue;
    def->Pressed = false;
    def->Released = true;
  }
}

std::string KeyManager::Buffer() const {
  std::string out;
  for (const std::string& c : TextBuffer) out += c;
  return out;
}
