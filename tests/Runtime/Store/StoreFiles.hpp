#pragma once
// Small file helpers for the store tests: read and write raw bytes, find the files a damaged
// save was set aside as.

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace storetest {

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline nlohmann::json readJson(const std::filesystem::path& file) { return nlohmann::json::parse(readBytes(file)); }

/// The files in `dir` named FILE.corrupt-yyyymmddThhmmssZ or ...Z-N, sorted.
inline std::vector<std::filesystem::path> setAside(const std::filesystem::path& dir, const std::string& file) {
  const std::regex pattern(std::regex_replace(file, std::regex(R"(\.)"), R"(\.)") + R"(\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

/// Root ignores file permissions, so a read-only directory stops no write in a root test run.
inline bool permissionsApply() { return ::geteuid() != 0; }

}  // namespace storetest
