/*
 * Keeps a store's keys in one in-memory JSON object and reads or writes that object whole through
 * a JsonFile. Opening checks the name, then loads the file once; edits after that touch memory
 * alone until a flush.
 */
#include "Runtime/Store/LocalStore.hpp"

#include "Runtime/Core/Log.hpp"

#include <algorithm>

namespace rt {
using nlohmann::json;

namespace {

constexpr std::size_t kMaxNameLength = 100;  // leaves room for ".json.corrupt-<time>-N"

bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool LocalStore::validName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), nameChar) &&
         name != "settings";
}

std::optional<LocalStore> LocalStore::open(const std::filesystem::path& dataDir, std::string_view name) {
  if (!validName(name)) {
    log::error("refusing the store name \"{}\": a store name is 1 to {} letters, digits, '_' or '-' (not \"settings\")",
               name, kMaxNameLength);
    return std::nullopt;
  }
  // The name has passed `validName`, so it holds no slash or dot and the file stays directly
  // inside `dataDir`.
  LocalStore store(std::string(name), JsonFile(dataDir / (std::string(name) + ".json")));
  // Without a directory the load is skipped and `values_` stays the empty object it began as.
  if (JsonFile::makeDirectory(dataDir)) store.values_ = store.file_.load();
  return store;
}

LocalStore::LocalStore(std::string name, JsonFile file) : name_(std::move(name)), file_(std::move(file)) {}

const json* LocalStore::get(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool LocalStore::has(std::string_view key) const { return values_.contains(key); }

void LocalStore::set(std::string_view key, json value) { values_[std::string(key)] = std::move(value); }

bool LocalStore::remove(std::string_view key) { return values_.erase(std::string(key)) > 0; }

// An empty object, not a null: a saved null would be set aside as corrupt on the next load.
void LocalStore::clear() { values_ = json::object(); }

bool LocalStore::flush() { return file_.save(values_); }

bool LocalStore::flushUntil(JsonFile::SaveStep last) { return file_.save(values_, last); }

}  // namespace rt
