// levelcheck: proves the level layouts sound before anyone plays them (see LevelChecker for
// what it checks). Every fault is one line naming the file, the child and the reason.
//
//   levelcheck [--assets DIR] [FILES...]
//
// Without FILES it checks every assets/levels/Level*.json and that each of the game's levels
// has its layout. Exit status 0 when everything passes, 1 on any fault, 2 on bad usage (an
// unknown option, a file that does not exist, art that cannot be loaded).

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Game/LevelChecker.hpp"
#include "Runtime/Core/AssetsDir.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/ToolArguments.hpp"

namespace {

const char* kUsage = "usage: levelcheck [--assets DIR] [FILES...]\n";

/// The layouts of a levels folder in level order (Level2, Level3, ... Level31).
std::vector<std::filesystem::path> layoutsIn(const std::filesystem::path& dir) {
  std::vector<std::pair<int, std::filesystem::path>> found;
  const std::regex pattern("Level([0-9]+)\\.json");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::smatch m;
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, m, pattern)) found.emplace_back(std::stoi(m[1]), entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> files;
  for (auto& [n, path] : found) files.push_back(path);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assetsOverride;
  std::vector<std::filesystem::path> files;
  ToolArguments args("levelcheck", kUsage, argc, argv);
  while (args.next()) {
    if (args.arg() == "--assets") {
      assetsOverride = args.value("a folder");
    } else if (args.isOption()) {
      args.unknownOption();
    } else {
      files.emplace_back(args.arg());
    }
  }
  for (const auto& f : files)
    if (!std::filesystem::is_regular_file(f)) args.fail("no such layout file '" + f.string() + "'");

  rt::log::setQuiet(true);  // the art's own notes (unregistered classes and the like) are not faults
  const std::filesystem::path assets = rt::findAssetsDir(assetsOverride);
  std::vector<std::string> lines;
  if (files.empty()) {
    files = layoutsIn(assets / "levels");
    lines = LevelChecker::CheckSet(assets / "levels");
  }
  // Every fault counts, those past a file's cap too; the cap's own line is not one.
  std::size_t faults = lines.size();

  try {
    const LevelChecker checker(assets / "symbols");
    for (const auto& file : files) {
      LevelChecker::Report report = checker.Check(file);
      faults += report.faults;
      for (std::string& line : report.lines) lines.push_back(std::move(line));
    }
  } catch (const std::exception& e) {
    args.fail(std::string("cannot load the game's art: ") + e.what());
  }

  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  if (faults > 0) {
    std::fprintf(stderr, "levelcheck: %zu fault%s in %zu layout%s\n", faults, faults == 1 ? "" : "s", files.size(),
                 files.size() == 1 ? "" : "s");
    return 1;
  }
  std::printf("levelcheck: %zu layout%s pass\n", files.size(), files.size() == 1 ? "" : "s");
  return 0;
}
