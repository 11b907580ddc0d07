// How every developer tool reads its command line: in order, an option's value taken from the
// argument after it, a lone "-" kept as a plain argument; --help ends the tool with status 0 and
// the usage, a mistake with status 2, the tool's name, the reason and the usage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/ToolArguments.hpp"

namespace {

const char* kUsage = "usage: tool [--out DIR] FILES...\n";

// A command line as main receives it, the program's name first.
struct CommandLine {
  std::vector<std::string> words;
  std::vector<char*> argv;
  explicit CommandLine(std::vector<std::string> args) : words(std::move(args)) {
    words.insert(words.begin(), "tool");
    for (std::string& w : words) argv.push_back(w.data());
  }
  ToolArguments reader() { return {"tool", kUsage, int(argv.size()), argv.data()}; }
};

// Reads the line the way the tools do: --out takes a folder, anything else dashed is unknown.
std::vector<std::string> read(ToolArguments args) {
  std::vector<std::string> seen;
  while (args.next()) {
    if (args.arg() == "--out")
      seen.push_back("out=" + args.value("a folder"));
    else if (args.isOption())
      args.unknownOption();
    else
      seen.push_back(args.arg());
  }
  return seen;
}

TEST(ToolArguments, ReadsOptionsValuesAndPlainArgumentsInOrder) {
  CommandLine line({"a.json", "--out", "-h", "-", "b.json"});  // a value may look like an option
  EXPECT_EQ(read(line.reader()), (std::vector<std::string>{"a.json", "out=-h", "-", "b.json"}));
  CommandLine empty({});
  EXPECT_TRUE(read(empty.reader()).empty());
}

TEST(ToolArgumentsDeathTest, HelpAndMistakesEndTheTool) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string stderrMatches;  // the usage of a --help goes to stdout
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, ""},
      {{"a.json", "-h", "--bogus"}, 0, ""},  // read in order: help before the mistake after it
      {{"--bogus", "--help"}, 2, "tool: unknown option '--bogus'\nusage: tool"},
      {{"a.json", "--out"}, 2, "tool: --out needs a folder\nusage: tool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    CommandLine line(c.args);
    EXPECT_EXIT(read(line.reader()), testing::ExitedWithCode(c.status), c.stderrMatches);
  }
}

TEST(ToolArgumentsDeathTest, FailAfterReadingNamesTheToolAndShowsTheUsage) {
  CommandLine line({});
  const ToolArguments args = line.reader();
  EXPECT_EXIT(args.fail("no recipes given"), testing::ExitedWithCode(2),
              "^tool: no recipes given\nusage: tool \\[--out DIR\\]");
}

}  // namespace
