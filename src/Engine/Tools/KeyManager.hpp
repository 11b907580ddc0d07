#pragma once
// Key bindings: named game actions bound to keys given by name. Key events are only recorded
// as they arrive; the handlers run from the frame tick, once per frame: a binding's OnDown once
// per press (at the first frame after the key went down), OnHold on that frame and every later
// one while the key is down, OnUp once at the first frame after the release. The manager can
// also collect typed characters into a text buffer.
//
//   KeyManager keys(stage);
//   keys.Add("Mute", "m", [] { mixer.ToggleMute(); });
//   ...
//   keys.Flush();   // the level's input ends: no binding left, not listening
//
// Handlers run inside the frame pass, never inside the key event, and may add or remove
// bindings (a removed binding is skipped for the rest of the pass).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Events/EventDispatcher.hpp"

namespace rt {
class DisplayObject;
class KeyboardEvent;
class Stage;
}  // namespace rt

/// One binding: a key, its handlers and where it stands between press and release.
class KeyDef {
 public:
  explicit KeyDef(std::string key);

  /// The key's name ("m", "Enter").
  [[nodiscard]] const std::string& Key() const { return key_; }
  /// Sets the name and, from the key-name table, Code.
  void Key(std::string key);

  int Code = -1;                         ///< the key code to match (-1: none, from an unknown name)
  bool Pressed = false;                  ///< the key is down
  bool Released = false;                 ///< the key has come up since it was last pressed
  bool ExecutedUp = false;               ///< OnUp has run for the current release
  bool ExecutedDown = false;             ///< OnDown has run for the current press
  std::function<void()> OnDown = [] {};  ///< once per press
  std::function<void()> OnUp = [] {};    ///< once per release
  std::function<void()> OnHold = [] {};  ///< every frame while down

 private:
  std::string key_;
};

class KeyManager {
 public:
  using Bindings = std::map<std::string, std::shared_ptr<KeyDef>, std::less<>>;

  /// Listens for key presses, releases and frame ticks on the stage and gives it the keyboard
  /// focus. No bindings, buffer off, Running.
  explicit KeyManager(rt::Stage& stage);
  KeyManager(const KeyManager&) = delete;
  KeyManager& operator=(const KeyManager&) = delete;
  ~KeyManager();

  /// Binds `action` to the key named `keyName`, replacing an earlier binding of the action.
  /// A missing handler does nothing.
  KeyDef& Add(const std::string& action, std::string keyName, std::function<void()> onDown = nullptr,
              std::function<void()> onUp = nullptr, std::function<void()> onHold = nullptr);
  /// Takes the binding out of the map.
  void Remove(const KeyDef& binding);
  /// Every binding by action (an entry removed during the running frame pass reads null).
  [[nodiscard]] const Bindings& Map() const { return KA_List; }
  void Map(Bindings bindings) { KA_List = std::move(bindings); }

  /// One frame's handler pass.
  void Process();
  /// Removes every binding, then stops.
  void Flush();
  /// Stops listening for key presses, releases and frame ticks.
  void Stop();
  /// Listens again, with the bindings it still holds.
  void Resume();
  [[nodiscard]] bool Running() const { return running_; }

  // ---- typed text
  std::vector<std::string> TextBuffer;   ///< typed characters, one UTF-8 character each
  bool EnableBuffer = false;             ///< whether typed characters are collected
  std::function<void()> OnBufferChange;  ///< after each buffered key press
  /// The buffered characters joined in order.
  [[nodiscard]] std::string Buffer() const;
  void ClearBuffer() { TextBuffer.clear(); }

  // ---- event handling
  void KeyListenerDown(const rt::KeyboardEvent& e);
  void KeyListenerUp(const rt::KeyboardEvent& e);
  /// Marks every binding of the code pressed.
  void CheckDown(int code);
  /// Marks every binding of the code released.
  void CheckUp(int code);

  /// The top of the display tree the manager listens on (null once it is gone).
  [[nodiscard]] rt::Stage* targetStage() const;
  [[nodiscard]] int upCode() const { return upCode_; }
  [[nodiscard]] int downCode() const { return downCode_; }

 private:
  void listen();
  void compact();

  Bindings KA_List;
  std::weak_ptr<rt::DisplayObject> stage_;
  int upCode_ = -1;
  int downCode_ = -1;
  int previousCode_ = -1;  // the last key pressed, -1 after any release
  bool running_ = false;
  bool processing_ = false;
  bool removedDuringPass_ = false;
  rt::ListenerId downId_ = 0, upId_ = 0, frameId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with the manager
};
