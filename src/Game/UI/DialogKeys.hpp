#pragma once
// The keyboard around the dialogs, bound with the game's other keys: Escape answers the topmost
// dialog "no" (help closes) or, during play with no dialog up, asks whether to quit the level;
// Enter answers the topmost dialog "yes".
//
//   DialogKeys::Bind(*GameSettings::Keys);   // with the mute key, at start-up

class KeyManager;

class DialogKeys {
 public:
  DialogKeys() = delete;

  /// Binds the actions "Back" (Esc) and "Confirm" (Enter).
  static void Bind(KeyManager& keys);
  /// What Escape does.
  static void Back();
  /// What Enter does.
  static void Confirm();
};
