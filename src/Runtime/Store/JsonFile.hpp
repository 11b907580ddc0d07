#pragma once
// One JSON record (an object of key -> value) kept in one file of the data directory, saved so
// that a crash, a full disk or a pulled plug never leaves a half-written save behind. The local
// stores and the player's settings both live in JsonFiles.
//
// Saving FILE writes FILE.tmp and syncs it, keeps the current FILE as FILE.bak (a hard link, so
// the backup is always a complete earlier save), renames FILE.tmp over FILE and syncs the
// directory. A failed save leaves FILE as it was, removes the temporary file it made and logs
// the path and the system's reason.
//
// Loading reads FILE. A file that does not parse, nests too deeply or is not a JSON object is set
// aside as FILE.corrupt-<UTC yyyymmddThhmmssZ>[-N] (never deleted, reported in the log), and
// FILE.bak is tried the same way; when neither holds a record the result is an empty object.
// A missing FILE is no error (a first run); a backup left beside it by an earlier run is used.
// A FILE that exists but cannot be read (its permissions, say) is not damage: it is left as it
// is, the backup is read instead, and no save replaces it in this run.
// A directory or other non-file left at the temporary or backup name is moved aside by a save.
//
//   rt::JsonFile file(dir / "settings.json");
//   nlohmann::json record = file.load();
//   record["muted"] = true;
//   if (!file.save(record)) { /* logged; the old file is intact */ }

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace rt {

class JsonFile {
 public:
  /// The steps of a save, in order. Stopping after one of them is how the tests play a crash.
  enum class SaveStep {
    WriteTemp,      // FILE.tmp written and synced
    KeepBackup,     // the current FILE linked as FILE.bak
    Replace,        // FILE.tmp renamed over FILE
    SyncDirectory,  // the rename synced to the disk: the whole save
  };

  explicit JsonFile(std::filesystem::path path);

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path tempPath() const;
  [[nodiscard]] std::filesystem::path backupPath() const;

  /// Reads the record as described above; always returns an object.
  nlohmann::json load();

  /// Saves `record` (an object). Returns false, with a log line, if the save did not complete:
  /// a failure up to the rename leaves the previous file untouched; a failure to sync the
  /// directory after it leaves the new save in place, but not yet safe from a power cut.
  /// `last` stops early, leaving the disk exactly as a crash after that step would (tests only).
  bool save(const nlohmann::json& record, SaveStep last = SaveStep::SyncDirectory);

  /// Creates `dir` and its parents. Returns false, with a log line, if it cannot; whoever keeps
  /// files there then goes on in memory and its saves fail.
  static bool makeDirectory(const std::filesystem::path& dir);

  /// Saves completed in this run, by every JsonFile. The web page copies the data directory
  /// into the browser's storage whenever this has moved since it last looked.
  [[nodiscard]] static std::uint64_t savesCompleted();

 private:
  std::filesystem::path path_;
  // False after a file could not be read or, damaged, not be set aside: saving over it would
  // destroy it.
  bool mayReplace_ = true;
};

}  // namespace rt
