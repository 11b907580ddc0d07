/*
 * Converts input scripts between text and lists of events, using one table of event kinds for both
 * directions. Reading a file loads it up to a size limit and passes the text to the parser, which
 * goes line by line and stops at the first error, reported with the name and line number. Writing
 * applies the same rules on time and keys, but throws when an event breaks them. The random seed
 * travels in a comment ahead of the first event, so the event parser passes over it and a separate
 * search finds it.
 */
#include "Runtime/App/InputScript.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "Runtime/App/WholeNumber.hpp"
#include "Runtime/Core/Decimal.hpp"

namespace rt {
namespace {

using Kind = InputEvent::Kind;

// coordinates and key say which fields follow the event name. parseText and format both go by
// them, so reading and writing agree on the shape of a line.
struct KindInfo {
  Kind kind;
  std::string_view name;
  int coordinates;  // 0 or 2
  bool key;
};

constexpr std::array kKinds = {
    KindInfo{Kind::Move, "move", 2, false},
    KindInfo{Kind::Down, "down", 2, false},
    KindInfo{Kind::Up, "up", 2, false},
    KindInfo{Kind::Click, "click", 2, false},
    KindInfo{Kind::DoubleClick, "dblclick", 2, false},
    KindInfo{Kind::Key, "key", 0, true},
    KindInfo{Kind::KeyUp, "keyup", 0, true},
    KindInfo{Kind::Deactivate, "deactivate", 0, false},
    KindInfo{Kind::Activate, "activate", 0, false},
    KindInfo{Kind::Quit, "quit", 0, false},
};

constexpr std::array<std::string_view, 10> kKeyNames = {"Escape", "Enter", "Space", "Left", "Right",
                                                        "Up",     "Down",  "F11",   "Tab",  "Backspace"};

constexpr std::string_view kExpectEvent =
    "an event name (move, down, up, click, dblclick, key, keyup, deactivate, activate, quit)";
constexpr std::string_view kExpectKey =
    "a key name (one character, or Escape, Enter, Space, Left, Right, Up, Down, F11, Tab, Backspace)";

const KindInfo& infoOf(Kind k) {
  for (const KindInfo& i : kKinds)
    if (i.kind == k) return i;
  throw std::invalid_argument("input script: unknown event kind");
}

// '\n' is missing because lines are already split at it. '\r' counts as a space, so files with
// CRLF line ends read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Folds only A to Z, so the result does not depend on the locale.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Printable ASCII without the space, which separates fields, and without '#', which starts a
// comment; neither could be read back from a line. The space bar goes by the name Space.
bool isCharacterKey(std::string_view k) { return k.size() == 1 && k[0] > ' ' && k[0] < 127 && k[0] != '#'; }

// The key as scripts spell it ("escape" -> "Escape"), or "" when it is no key.
std::string_view canonicalKey(std::string_view k) {
  // A single character is returned as it stands, so a and A remain different keys, while the
  // longer names match in any letter case.
  if (isCharacterKey(k)) return k;
  for (std::string_view name : kKeyNames)
    if (sameLetters(k, name)) return name;
  return {};
}

bool coordinate(std::string_view s, double& out) { return parseDouble(s, out); }

// The fields of one line, comment cut off, read left to right.
class Fields {
 public:
  // Without a '#', find gives npos and substr keeps the whole line.
  explicit Fields(std::string_view line) : rest_(line.substr(0, line.find('#'))) {}

  // Returns an empty view when the line is used up; parseText takes that as a missing field.
  std::string_view next() {
    skipSpace();
    std::size_t n = 0;
    while (n < rest_.size() && !isSpace(rest_[n])) ++n;
    std::string_view f = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return f;
  }
  /// What is left of the line, without the spaces around it.
  std::string_view remainder() {
    skipSpace();
    std::string_view r = rest_;
    while (!r.empty() && isSpace(r.back())) r.remove_suffix(1);
    return r;
  }

 private:
  void skipSpace() {
    while (!rest_.empty() && isSpace(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

// Bounds of a script the game will play. A recording of an hour of play is a few MB of lines
// shorter than a hundred characters; anything far beyond is no script (a device that never
// ends, a stray binary), and an event a day or more away is a run that never ends.
constexpr std::size_t kMaxBytes = std::size_t(64) << 20;
constexpr std::size_t kMaxLine = 1024;
constexpr std::int64_t kMaxTimeMs = std::int64_t(24) * 60 * 60 * 1000;

std::string got(std::string_view s) { return s.empty() ? std::string("nothing") : fmt::format("'{}'", s); }

}  // namespace

std::string_view eventName(InputEvent::Kind kind) { return infoOf(kind).name; }

// Stricter than the parser: a script may say "escape", which is stored as "Escape", but isKey
// accepts only the stored spelling, because format writes the key unchanged.
bool InputScript::isKey(std::string_view key) {
  const std::string_view c = canonicalKey(key);
  return !c.empty() && c == key;
}

ParsedScript InputScript::parseText(std::string_view text, std::string_view name) {
  InputScript script;
  // Has to run before the loop, which eats text from the front.
  script.seed = seedOf(text);
  std::int64_t lastMs = 0;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // The last line may have no newline. nl + 1 would then wrap to 0, nothing would be removed and
    // the loop would never end.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    if (line.size() > kMaxLine)
      return {std::nullopt,
              fmt::format("{}:{}: a line of more than {} characters; no script has one", name, lineNo, kMaxLine)};

    Fields fields(line);
    auto fail = [&](std::string_view expected, std::string_view found) {
      return ParsedScript{std::nullopt, fmt::format("{}:{}: expected {}, got {}", name, lineNo, expected, got(found))};
    };
    const std::string_view timeField = fields.next();
    if (timeField.empty()) continue;  // blank or comment only

    InputEvent e;
    if (!parseWhole(timeField, e.timeMs)) return fail("a time in ms", timeField);
    if (e.timeMs > kMaxTimeMs)
      return fail(fmt::format("a time of at most {} ms (a day of play)", kMaxTimeMs), timeField);
    // Equal times are allowed: after 500, another 500 passes and 499 fails. lastMs starts at 0, so
    // a negative first time is refused too.
    if (e.timeMs < lastMs)
      return fail(fmt::format("a time of {} ms or later (times never go back)", lastMs), timeField);
    lastMs = e.timeMs;

    const std::string_view eventField = fields.next();
    const KindInfo* info = nullptr;
    // Event names must match exactly, letter case included, unlike the names of keys.
    for (const KindInfo& k : kKinds)
      if (k.name == eventField) info = &k;
    if (!info) return fail(kExpectEvent, eventField);
    e.kind = info->kind;

    if (info->coordinates == 2) {
      const std::string_view xs = fields.next();
      const std::string_view ys = fields.next();
      // Both fields view the same line, so the error can quote from the start of xs to the end of
      // ys: "500 move 4 a" reports '4 a'. When ys is missing, xs is quoted alone.
      if (!coordinate(xs, e.x) || !coordinate(ys, e.y))
        return fail("2 coordinates", ys.empty() ? xs : std::string_view(xs.data(), ys.data() + ys.size() - xs.data()));
    }
    if (info->key) {
      const std::string_view keyField = fields.next();
      e.key = std::string(canonicalKey(keyField));
      if (e.key.empty()) return fail(kExpectKey, keyField);
    }
    // Catches surplus fields: "500 move 400 300 5" fails with '5' as the text found.
    if (const std::string_view more = fields.remainder(); !more.empty()) return fail("nothing more", more);
    script.events.push_back(std::move(e));
  }
  return {std::move(script), {}};
}

ParsedScript InputScript::parseFile(const std::string& path) {
  auto cannotRead = [&] {
    return ParsedScript{std::nullopt, fmt::format("{}: cannot read: {}", path, std::strerror(errno))};
  };
  // Cleared so that a value left by an earlier call cannot end up in the message.
  errno = 0;
  // Closes the file on every return below; unique_ptr does not call fclose for a null pointer.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return cannotRead();
  std::string text;
  char buf[8192];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f.get())) {
    text.append(buf, n);
    // Checked after each block, so an input without an end is given up soon after 64 MiB. Exactly
    // 64 MiB still passes.
    if (text.size() > kMaxBytes)
      return {std::nullopt, fmt::format("{}: more than {} MiB; no script is that large", path, kMaxBytes >> 20)};
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  if (std::ferror(f.get())) return cannotRead();
  return parseText(text, path);
}

std::string InputScript::format(const std::vector<InputEvent>& events, std::optional<std::uint64_t> seed) {
  std::string out;
  // The seed has to stand ahead of the events, since seedOf gives up at the first event line.
  if (seed) out += fmt::format("# seed {}\n", *seed);
  out += "#    ms event      arguments (logical 800 x 600 coordinates)\n";
  std::int64_t lastMs = 0;
  for (const InputEvent& e : events) {
    const KindInfo& info = infoOf(e.kind);
    if (e.timeMs < lastMs)
      throw std::invalid_argument(
          fmt::format("input script: time {} ms is below 0 or before the event ahead of it", e.timeMs));
    if (e.timeMs > kMaxTimeMs)
      throw std::invalid_argument(fmt::format("input script: time {} ms is more than a day into the run", e.timeMs));
    lastMs = e.timeMs;
    // The widths are minimums: a time of more than 7 digits pushes the rest to the right and is
    // not cut. An event without arguments leaves padding, which is trimmed below.
    std::string line = fmt::format("{:>7} {:<10}", e.timeMs, info.name);
    if (info.coordinates == 2) {
      if (!std::isfinite(e.x) || !std::isfinite(e.y))
        throw std::invalid_argument(
            fmt::format("input script: {} at {} ms is not at a finite point", info.name, e.timeMs));
      // fmt writes the shortest text that reads back as the same double.
      line += fmt::format(" {} {}", e.x, e.y);
    }
    if (info.key) {
      // Refuses what canonicalKey would change or reject, so "escape" throws here although a
      // script may contain it.
      if (!isKey(e.key))
        throw std::invalid_argument(fmt::format("input script: no script can name the key '{}'", e.key));
      line += " " + e.key;
    }
    while (line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

std::optional<std::uint64_t> InputScript::seedOf(std::string_view text) {
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
    if (line.empty()) continue;
    if (line.front() != '#') return std::nullopt;  // the first event: no seed comment before it
    // Drops the '#' first, because Fields would cut the line there and find nothing.
    Fields fields(line.substr(1));
    if (fields.next() != "seed") continue;
    std::uint64_t seed = 0;
    // "# seed 42" gives 42. A seed comment with a bad number or further text is passed over, and
    // the search goes on to the next line.
    if (parseWhole(fields.next(), seed) && fields.remainder().empty()) return seed;
  }
  return std::nullopt;
}

}  // namespace rt
