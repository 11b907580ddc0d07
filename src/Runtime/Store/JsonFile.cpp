#include "Runtime/Store/JsonFile.hpp"

#include <atomic>

#include "Runtime/Core/JsonDepth.hpp"
#include "Runtime/Core/Log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace rt {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

bool present(const fs::path& file) {
  struct stat st;
  return ::lstat(file.c_str(), &st) == 0;
}

// The whole file, or the errno that stopped reading it.
struct Bytes {
  std::string text;
  int error = 0;
};

Bytes readBytes(const fs::path& file) {
  Bytes out;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.error = errno;
    return out;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.text.append(buffer, std::size_t(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      out.error = errno;
      break;
    }
  }
  ::close(fd);
  return out;
}

// One failed step of a save, logged the same way for every step.
bool saveFailed(const fs::path& target, std::string_view step, const fs::path& file, int error) {
  log::error("cannot save {}: {} {}: {}", target.string(), step, file.string(), std::strerror(error));
  return false;
}

// Whatever sits at a name a save writes to and is not a plain file (a directory, a socket left
// by some other program) is renamed aside, never deleted, so that the save can go on.
bool clearWay(const fs::path& target, const fs::path& file) {
  struct stat st;
  if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
  fs::path aside = withSuffix(file, ".stray");
  for (int n = 1; present(aside); ++n) aside = withSuffix(file, ".stray-" + std::to_string(n));
  if (::rename(file.c_str(), aside.c_str()) != 0) return saveFailed(target, "cannot move aside", file, errno);
  log::warn("{}: moved {} out of the way of the save, as {}", target.string(), file.string(), aside.string());
  return true;
}

// Writes `bytes` to `file` (created or truncated) and syncs it to the disk. A file it made but
// could not complete is removed again.
bool writeSynced(const fs::path& target, const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return saveFailed(target, "cannot create", file, errno);
  std::string_view rest = bytes;
  int error = 0;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n >= 0) {
      rest.remove_prefix(std::size_t(n));
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  std::string_view step = "cannot write";
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
    step = "cannot sync";
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
    step = "cannot close";
  }
  if (error == 0) return true;
  ::unlink(file.c_str());
  return saveFailed(target, step, file, error);
}

// Makes `backup` a complete copy of `current` without a moment in which neither the old nor
// the new backup is whole: a hard link (or, where the file system has none, a synced copy)
// under a temporary name, then renamed over the old backup.
bool keepBackup(const fs::path& current, const fs::path& backup) {
  const fs::path staged = withSuffix(backup, ".tmp");
  if (!clearWay(current, staged) || !clearWay(current, backup)) return false;
  ::unlink(staged.c_str());
  if (::link(current.c_str(), staged.c_str()) != 0) {
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != EMLINK) {
      return saveFailed(current, "cannot link the backup", staged, error);
    }
    const Bytes old = readBytes(current);
    if (old.error != 0) return saveFailed(current, "cannot read for the backup", current, old.error);
    if (!writeSynced(current, staged, old.text)) return false;
  }
  if (::rename(staged.c_str(), backup.c_str()) != 0) {
    const int error = errno;
    ::unlink(staged.c_str());
    return saveFailed(current, "cannot rename the backup to", backup, error);
  }
  // When an interrupted save had already linked the backup to this very file, the rename
  // does nothing and the staged link is still there.
  ::unlink(staged.c_str());
  return true;
}

bool syncDirectory(const fs::path& target, const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return saveFailed(target, "cannot open the directory", dir, errno);
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error == 0 ? true : saveFailed(target, "cannot sync the directory", dir, error);
}

// FILE.corrupt-20250101T120000Z, or with -1, -2, ... when that name is taken.
fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const fs::path base = withSuffix(file, std::string(".corrupt-") + stamp);
  fs::path aside = base;
  for (int n = 1; present(aside); ++n) aside = withSuffix(base, fmt::format("-{}", n));
  return aside;
}

enum class Found { Missing, Record, Bad };

struct ReadResult {
  Found found = Found::Missing;
  json record;
  bool setAside = true;  // false: a bad file that is still in place
};

// Reads one file; a bad one is set aside.
ReadResult readRecord(const fs::path& file) {
  ReadResult result;
  const Bytes bytes = readBytes(file);
  if (bytes.error == ENOENT) return result;
  if (bytes.error != 0) {
    // Not damage: the file may be whole behind a permission or a passing fault. It stays as it
    // is, and nothing is saved over it this run.
    result.found = Found::Bad;
    result.setAside = false;
    log::error("{}: cannot be read: {}; left as it is, and nothing will be saved over it", file.string(),
               std::strerror(bytes.error));
    return result;
  }
  std::string reason;
  if (jsonTooDeep(bytes.text)) {
    reason = fmt::format("nested more than {} lists or records deep", kMaxJsonDepth);
  } else {
    try {
      result.record = json::parse(bytes.text);
      if (result.record.is_object()) {
        result.found = Found::Record;
        return result;
      }
      reason = fmt::format("holds a JSON {}, not a record of keys", result.record.type_name());
      result.record = json();
    } catch (const json::parse_error& e) {
      reason = fmt::format("parse error at byte {} ({})", e.byte, e.what());
    } catch (const json::exception& e) {
      reason = e.what();
    }
  }
  result.found = Found::Bad;
  const fs::path aside = asideName(file);
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    log::warn("{}: {}; set aside as {}", file.string(), reason, aside.string());
  } else {
    result.setAside = false;
    log::error("{}: {}; cannot set it aside as {}: {}; nothing will be saved over it", file.string(), reason,
               aside.string(), std::strerror(errno));
  }
  return result;
}

}  // namespace

JsonFile::JsonFile(fs::path path) : path_(std::move(path)) {}

fs::path JsonFile::tempPath() const { return withSuffix(path_, ".tmp"); }

fs::path JsonFile::backupPath() const { return withSuffix(path_, ".bak"); }

json JsonFile::load() {
  const ReadResult current = readRecord(path_);
  mayReplace_ = current.setAside;
  if (current.found == Found::Record) return current.record;

  const ReadResult backup = readRecord(backupPath());
  mayReplace_ = mayReplace_ && backup.setAside;
  if (backup.found == Found::Record) {
    log::info("{}: using the backup {}", path_.string(), backupPath().string());
    return backup.record;
  }
  if (current.found == Found::Bad || backup.found == Found::Bad) {
    log::warn("{}: no good save or backup; starting empty", path_.string());
  }
  return json::object();
}

namespace {
// Counted by the save worker, read by the web page's mirror on the main thread.
std::atomic<std::uint64_t> completedSaves = 0;
}  // namespace

std::uint64_t JsonFile::savesCompleted() { return completedSaves; }

bool JsonFile::save(const json& record, SaveStep last) {
  if (!mayReplace_) {
    log::error("cannot save {}: the file there could not be set aside or could not be read, and is kept as it is",
               path_.string());
    return false;
  }
  const std::string text = record.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  const fs::path temp = tempPath();
  if (!clearWay(path_, temp) || !writeSynced(path_, temp, text)) return false;
  if (last == SaveStep::WriteTemp) return true;

  if (present(path_) && !keepBackup(path_, backupPath())) {
    ::unlink(temp.c_str());
    return false;
  }
  if (last == SaveStep::KeepBackup) return true;

  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return saveFailed(path_, "cannot rename", temp, error);
  }
  ++completedSaves;  // the new file is in place, whatever the directory's sync says
  if (last == SaveStep::Replace) return true;

  const fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  return syncDirectory(path_, dir);
}

bool JsonFile::makeDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) return true;
  log::error("cannot create the data directory {}: {}; nothing kept there will be saved", dir.string(), ec.message());
  return false;
}

}  // namespace rt
