/*
 * Reads the settings file into plain fields and writes them back. Loading keeps the whole parsed
 * record and passes each known key through a reader that gives a value or none, so one bad entry
 * costs only its own default. Saving lays the fields over that kept record.
 */
#include "Runtime/Store/PlayerSettings.hpp"

#include "Runtime/Core/Log.hpp"

#include <cmath>
#include <optional>

namespace rt {
using nlohmann::json;

namespace {

// These words must match the ones `readWindowMode` accepts, or a saved mode would be refused on
// the next load.
const char* modeName(PlayerSettings::WindowMode mode) {
  return mode == PlayerSettings::WindowMode::Fullscreen ? "fullscreen" : "windowed";
}

std::optional<double> readVolume(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double x = v.get<double>();
  return std::isfinite(x) && x >= 0.0 && x <= 1.0 ? std::optional(x) : std::nullopt;
}

std::optional<bool> readFlag(const json& v) { return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt; }

std::optional<PlayerSettings::WindowMode> readWindowMode(const json& v) {
  // A JSON value that is not a string compares unequal, so no type check is needed; the match is
  // exact, and "Fullscreen" gives none.
  if (v == "windowed") return PlayerSettings::WindowMode::Windowed;
  if (v == "fullscreen") return PlayerSettings::WindowMode::Fullscreen;
  return std::nullopt;
}

template <int Min, int Max>
std::optional<int> readPixels(const json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  // The range is checked in 64 bits, before narrowing: 4294967616 cut to 32 bits would pass as
  // 320. A width written as 800.0 was already refused above, not being an integer.
  const auto x = v.get<std::int64_t>();
  return x >= Min && x <= Max ? std::optional(int(x)) : std::nullopt;
}

// Takes `key` from the file into `field` when its value is good; otherwise the field keeps its
// default and the bad value is reported. A missing key is not an error.
template <class T>
void take(const json& record, const JsonFile& file, const char* key, T& field, std::optional<T> (*read)(const json&),
          std::string_view expected, const json& shownDefault) {
  const auto it = record.find(key);
  if (it == record.end()) return;
  if (const std::optional<T> value = read(*it)) {
    field = *value;
    return;
  }
  log::warn("{}: {} = {} is not {}; using {}", file.path().string(), key,
            it->dump(-1, ' ', false, json::error_handler_t::replace), expected, shownDefault.dump());
}

}  // namespace

PlayerSettings::PlayerSettings(JsonFile file) : file_(std::move(file)) {}

PlayerSettings PlayerSettings::load(const std::filesystem::path& dataDir) {
  PlayerSettings s(JsonFile(dataDir / "settings.json"));
  if (!JsonFile::makeDirectory(dataDir)) return s;
  s.record_ = s.file_.load();
  const json& r = s.record_;
  // The last argument is copied into a JSON value before the call, so the warning shows the
  // default.
  take(r, s.file_, "musicVolume", s.musicVolume, readVolume, "a volume 0..1", s.musicVolume);
  take(r, s.file_, "effectsVolume", s.effectsVolume, readVolume, "a volume 0..1", s.effectsVolume);
  take(r, s.file_, "muted", s.muted, readFlag, "true or false", s.muted);
  take(r, s.file_, "windowMode", s.windowMode, readWindowMode, "\"windowed\" or \"fullscreen\"",
       modeName(s.windowMode));
  take(r, s.file_, "windowWidth", s.windowWidth, readPixels<320, 7680>, "a width 320..7680", s.windowWidth);
  take(r, s.file_, "windowHeight", s.windowHeight, readPixels<240, 4320>, "a height 240..4320", s.windowHeight);
  return s;
}

bool PlayerSettings::save() {
  // A value refused on load is still in `record_` until here, where the field's value replaces it.
  record_["musicVolume"] = musicVolume;
  record_["effectsVolume"] = effectsVolume;
  record_["muted"] = muted;
  record_["windowMode"] = modeName(windowMode);
  record_["windowWidth"] = windowWidth;
  record_["windowHeight"] = windowHeight;
  return file_.save(record_);
}

}  // namespace rt
