#pragma once
// Reads a JSON file the game wrote (a state dump, a save) for a test to look into.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace testsupport {

inline nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

}  // namespace testsupport
