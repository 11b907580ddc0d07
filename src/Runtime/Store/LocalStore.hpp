#pragma once
// A named, persistent key-value store: numbers, lists, records and none (JSON values) under
// text keys, kept in DATA_DIR/NAME.json. The game keeps its saved progress in one.
//
// Changes stay in memory until `flush`, which saves the whole store at once through a JsonFile:
// a crash or a full disk during a flush leaves the previous save (and its backup) whole. A file
// that is damaged when the store opens is set aside, never deleted, and its backup or an empty
// store is used instead (see JsonFile).
//
//   auto store = rt::LocalStore::open(rt::defaultDataDir(), "quinterra2_custom_editon");
//   if (store) {
//     store->set("finalScore", 870);
//     if (const nlohmann::json* p = store->get("progress"); p && p->is_array()) { ... }
//     store->flush();
//   }

#include "Runtime/Store/JsonFile.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class LocalStore {
 public:
  /// Opens (or starts) the store `name` in `dataDir`, creating the directory with its parents
  /// if needed. Returns none, with a log line, for a bad name (see `validName`). A directory
  /// that cannot be created is logged and the store works in memory only: every flush fails.
  static std::optional<LocalStore> open(const std::filesystem::path& dataDir, std::string_view name);

  /// A store name is a file name, never a path: 1 to 100 letters, digits, '_' and '-'.
  /// "settings" is taken by the player's settings file.
  [[nodiscard]] static bool validName(std::string_view name);

  [[nodiscard]] const std::string& name() const { return name_; }
  /// DATA_DIR/NAME.json.
  [[nodiscard]] const std::filesystem::path& file() const { return file_.path(); }

  /// The value under `key`, or nullptr when there is none. Valid until the next change.
  [[nodiscard]] const nlohmann::json* get(std::string_view key) const;
  [[nodiscard]] bool has(std::string_view key) const;
  /// Stores `value` under `key`, replacing what was there.
  void set(std::string_view key, nlohmann::json value);
  /// Removes `key`; returns whether it was there.
  bool remove(std::string_view key);
  /// Removes every key.
  void clear();
  /// Number of keys.
  [[nodiscard]] std::size_t size() const { return values_.size(); }

  /// Saves the store to its file. Returns false (logged, the last good save kept) on failure.
  bool flush();
  /// A flush that stops after `last`, leaving the disk as a crash there would (tests only).
  bool flushUntil(JsonFile::SaveStep last);

 private:
  LocalStore(std::string name, JsonFile file);

  std::string name_;
  JsonFile file_;
  nlohmann::json values_ = nlohmann::json::object();  // always an object
};

}  // namespace rt
