// Every way a symbol file can be wrong is reported with the file, the symbol and the field, so
// that an artist can find the fault from the message alone.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace {

// One file to write into the test folder. The text is written as it stands, so it may be broken
// JSON.
struct File {
  std::string name;
  std::string text;
};

// One faulty folder and what the error must say about it. `what` serves to label a failure.
// `expected` is split into pieces where the wording in between, such as a folder path, is left
// open.
struct BadCase {
  const char* what;
  std::vector<File> files;
  std::vector<std::string> expected;  // each must appear in the message
};

// A symbol with three frames whose third holds a good shape then `shape`.
std::string boatWithShape(const std::string& shape) {
  // The fault sits in frame 3, shape 2, behind an empty frame and a good shape. The two numbers
  // differ from each other and from 1, so a message that mixed them up or did not count would
  // fail.
  return R"({"symbols": {"Boat": {"frames": [
    {"content": [{"circle": [0, 0, 5], "fill": "#ffffff"}]},
    {},
    {"content": [{"rect": [0, 0, 4, 4], "fill": "#000"}, )" +
         shape + R"(]}
  ]}}})";
}

// Wraps `body` as the value of a single symbol. It is pasted in as raw text, so it has to bring
// its own braces.
std::string oneSymbol(const std::string& name, const std::string& body) {
  return R"({"symbols": {")" + name + R"(": )" + body + "}}";
}

const std::vector<BadCase>& badCases() {
  static const std::vector<BadCase> cases = {
      {"json syntax error with line and column",
       {{"bad.json", "{\n  \"symbols\": {\n    \"A\": {\"shapes\": [}\n  }\n}"}},
       {"bad.json:3:22: ", "syntax error"}},
      {"truncated file", {{"cut.json", "{\"symbols\": {\"A\": "}}, {"cut.json:1:", "unexpected end of input"}},
      {"key given twice in one object",
       {{"twice.json", R"({"symbols": {"Cloud": {"shapes": []}, "Cloud": {"shapes": []}}})"}},
       {"twice.json", "key 'Cloud' appears twice in symbols"}},
      {"bad colour",
       {{"boat.json", boatWithShape(R"({"path": "M0 0 L4 0 L4 4 Z", "fill": 12})")}},
       {"boat.json: symbol 'Boat', frame 3, shape 2: fill: expected a colour like \"#ffcc00\", got 12"}},
      {"colour name missing from the palette",
       {{"boat.json", boatWithShape(R"({"circle": [0, 0, 2], "fill": "teel"})")}},
       {"boat.json", "symbol 'Boat', frame 3, shape 2: fill: unknown colour 'teel'"}},
      {"bad hex colour",
       {{"boat.json", boatWithShape(R"({"circle": [0, 0, 2], "stroke": {"color": "#12345"}})")}},
       {"boat.json", "symbol 'Boat', frame 3, shape 2: stroke: color: expected a colour"}},
      {"bad path data with its position",
       {{"boat.json", boatWithShape(R"({"path": "M0 0 L10", "fill": "#fff"})")}},
       {"boat.json", "symbol 'Boat', frame 3, shape 2: path: expected 2 numbers after L at character"}},
      {"unknown field in a shape",
       {{"boat.json", boatWithShape(R"({"circle": [0, 0, 2], "fil": "#fff"})")}},
       {"boat.json", "symbol 'Boat', frame 3, shape 2: unknown field 'fil'"}},
      {"field of the wrong type",
       {{"sun.json", oneSymbol("Sun", R"({"children": [{"symbol": "Sun2", "x": "12"}]})")}},
       {"sun.json", "symbol 'Sun', children, child 1: x: expected a number, got \"12\""}},
      {"unknown field in a symbol",
       {{"sun.json", oneSymbol("Sun", R"({"frame": []})")}},
       {"sun.json", "symbol 'Sun'", "unknown field 'frame'"}},
      {"shape with two geometries",
       {{"sun.json", oneSymbol("Sun", R"({"shapes": [{"circle": [0, 0, 1], "rect": [0, 0, 1, 1], "fill": "#fff"}]})")}},
       {"sun.json", "symbol 'Sun', shapes, shape 1: a shape needs exactly one of"}},
      {"shape that paints nothing",
       {{"sun.json", oneSymbol("Sun", R"({"shapes": [{"circle": [0, 0, 1]}]})")}},
       {"sun.json", "symbol 'Sun', shapes, shape 1: a shape needs a \"fill\" or a \"stroke\""}},
      {"gradient stops out of order",
       {{"sun.json", oneSymbol("Sun", R"({"shapes": [{"circle": [0, 0, 1],
           "fill": {"radial": [0, 0, 1], "stops": [[0.5, "#fff"], [0.2, "#000"]]}}]})")}},
       {"sun.json", "symbol 'Sun', shapes, shape 1: fill: stops: stop 2: offsets go up from 0 to 1"}},
      {"missing referenced symbol, found after all files are in",
       {{"a.json", oneSymbol("Boat", R"({"children": [{"symbol": "Cloud"}, {"symbol": "Wave"}]})")},
        {"b.json", oneSymbol("Cloud", R"({"shapes": [{"circle": [0, 0, 1], "fill": "#fff"}]})")}},
       {"a.json: symbol 'Boat', children, child 2: symbol: no symbol named 'Wave'"}},
      {"duplicate symbol names across files",
       {{"a.json", oneSymbol("Cloud", R"({"shapes": []})")}, {"b.json", oneSymbol("Cloud", R"({"shapes": []})")}},
       {"b.json: symbol 'Cloud' is already defined in ", "a.json"}},
      {"symbol that contains itself",
       {{"a.json", R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"symbol": "A"}]}}})"}},
       {"a.json: symbol 'A' contains itself: A -> B -> A"}},
      {"label past the last frame",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}, {}], "labels": {"fly_End": 9}})")}},
       {"bug.json: symbol 'Bug': labels: fly_End: frame 9 is past the last frame (2)"}},
      {"label on frame 0",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}], "labels": {"fly_Start": 0}})")}},
       {"bug.json: symbol 'Bug': labels: fly_Start: frame 0 is out of range"}},
      {"label frame that is not a whole number",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}], "labels": {"fly_Start": 1.5}})")}},
       {"bug.json: symbol 'Bug': labels: fly_Start: expected a frame number, got 1.5"}},
      {"one label on two frames",
       {{"bug.json",
         oneSymbol("Bug", R"({"frames": [{"content": [], "label": "fly_Start"}, {}], "labels": {"fly_Start": 2}})")}},
       {"bug.json: symbol 'Bug'", "label 'fly_Start' is on frames 1 and 2"}},
      {"tween that goes backwards",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}, {}, {"tweenTo": 2}, {}]})")}},
       {"bug.json: symbol 'Bug', tween after frame 2: tweenTo: frame 2 must come after frame 2"}},
      {"tween with no frame after it",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}, {"tweenTo": 4}]})")}},
       {"bug.json: symbol 'Bug', tween after frame 1: no frame follows the tween"}},
      {"unknown ease",
       {{"bug.json", oneSymbol("Bug", R"({"frames": [{"content": []}, {"tweenTo": 4, "ease": "bounce"}, {}]})")}},
       {"bug.json: symbol 'Bug', tween after frame 1: ease: expected"}},
      {"change of a part that is not there",
       {{"bug.json",
         oneSymbol("Bug",
                   R"({"frames": [{"content": [{"id": "wing", "shapes": [{"circle": [0, 0, 1], "fill": "#fff"}]}]},
           {"change": {"wign": {"rotation": 10}}}]})")}},
       {"bug.json: symbol 'Bug', frame 2: change: wign: no part with this id"}},
      {"two parts with one id on a frame",
       {{"bug.json",
         oneSymbol("Bug", R"({"content": [{"symbol": "Bug2", "id": "leg"}, {"symbol": "Bug2", "id": "leg"}]})")}},
       {"bug.json: symbol 'Bug': two parts are called 'leg'"}},
      {"alpha out of range",
       {{"bug.json", oneSymbol("Bug", R"({"content": [{"symbol": "Bug2", "alpha": 2}]})")}},
       {"bug.json: symbol 'Bug', child 1: alpha: expected a number from 0 to 1, got 2"}},
      {"a number past what a double holds",
       {{"bug.json", oneSymbol("Bug", R"({"content": [{"symbol": "Bug2", "x": 1e400}]})")}},
       {"bug.json: \"symbols.Bug.content.x\": a number too large"}},
      {"a scale of 1e308",
       {{"bug.json", oneSymbol("Bug", R"({"content": [{"symbol": "Bug2", "scale": 1e308}]})")}},
       {"bug.json: symbol 'Bug', child 1: scale: expected a number from -10000 to 10000, got 1e+308"}},
      {"a rotation of -1e308",
       {{"bug.json", oneSymbol("Bug", R"({"content": [{"symbol": "Bug2", "rotation": -1e308}]})")}},
       {"bug.json: symbol 'Bug', child 1: rotation: expected a number from -1000000 to 1000000"}},
      {"nested 150,000 deep",
       {{"bug.json", oneSymbol("Bug", "{\"content\": " + std::string(150000, '[') + std::string(150000, ']') + "}")}},
       {"bug.json: nested more than 256"}},
      {"palette colour given twice differently",
       {{"a.json", R"({"palette": {"sea": "#2dcaf3"}})"}, {"b.json", R"({"palette": {"sea": "#000000"}})"}},
       {"b.json: palette: sea: already has another colour"}},
  };
  return cases;
}

TEST(SymbolLoadErrors, EachFaultNamesFileSymbolAndField) {
  for (const BadCase& c : badCases()) {
    SCOPED_TRACE(c.what);
    // The folder has the same name in every round, so the cases rely on getting it empty: an
    // a.json left from the case before would be loaded along with the new files.
    const auto dir = testsupport::freshDir("symbol-errors");
    // Writing through a temporary closes each file before the loader opens it. Where a case has an
    // a.json and a b.json, the expected messages depend on a.json being read first, as with the
    // duplicate Cloud, which is blamed on b.json.
    for (const File& f : c.files) std::ofstream(dir / f.name) << f.text;
    // A new library for each case, because names such as Bug and Sun come back in many of them and
    // would count as duplicates.
    rt::SymbolLibrary lib;
    try {
      lib.loadDirectory(dir);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded without an error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // The pieces are searched for separately, in no fixed order, and each missing one is
      // reported together with the whole message.
      for (const std::string& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
}

// A is good and comes first, while B has a shape with neither fill nor stroke. Finding no A
// afterwards shows that symbols are added when the whole file has passed, so a failed load leaves
// no half-read file behind.
TEST(SymbolLoadErrors, AFileWithAFaultAddsNothing) {
  rt::SymbolLibrary lib;
  EXPECT_THROW(
      lib.loadText(R"({"symbols": {"A": {"shapes": []}, "B": {"shapes": [{"circle": [0, 0, 1]}]}}})", "ab.json"),
      std::runtime_error);
  EXPECT_FALSE(lib.has("A"));
  // has() was asked about A alone; the empty list also rules out B.
  EXPECT_TRUE(lib.names().empty());
}

TEST(SymbolLoadErrors, MissingFolderAndUnreadableFileAreNamed) {
  rt::SymbolLibrary lib;
  const auto dir = testsupport::freshDir("symbol-missing");
  try {
    // The parent folder exists but "nope" was never made in it, so the error must name the folder
    // that was asked for.
    lib.loadDirectory(dir / "nope");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("nope"), std::string::npos) << e.what();
  }
  try {
    // The folder is fresh, so gone.json does not exist. The same library is used again after the
    // first error, and the file's name must stand directly before the reason.
    lib.loadFile(dir / "gone.json");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("gone.json: cannot be read"), std::string::npos) << e.what();
  }
}

}  // namespace
