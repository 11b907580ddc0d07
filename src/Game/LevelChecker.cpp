#include "Game/LevelChecker.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Game/BasicLevel.hpp"
#include "Game/GameClasses.hpp"
#include "Game/GameConst.hpp"
#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/IFlower.hpp"
#include "Game/Objects/PickableItem.hpp"
#include "Game/Objects/Present.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Symbols/SymbolReader.hpp"

namespace {

using nlohmann::json;

/// What the level makes of a child of its layout.
enum class Kind { Flower, Coin, Present, Net, Teleport, Bird, Butterfly, Help, Other };

struct Child {
  std::string label;  // "child 3 (BossBird 'boss_3')"
  Kind kind = Kind::Other;
  rt::Rect bounds;   // in layout (scene) units
  std::string name;  // instance name, "" when none
  std::string className;
  double alpha = 1;
};

/// The game's frame: 40 frames a second, each moving things by velocity × ms × the time scale.
constexpr double FrameMs = 25;
/// After coming out of a teleport the exit is inert for this long (its recharge).
constexpr int ExitInertFrames = 500 / int(FrameMs);

double frameScale() { return FrameMs * GameConst::Game_NormalSpeed; }

Kind kindOf(rt::DisplayObject& obj) {
  if (obj.className() == "HelpWidget") return Kind::Help;
  if (dynamic_cast<IFlower*>(&obj)) return Kind::Flower;
  if (dynamic_cast<CoinBin*>(&obj)) return Kind::Coin;
  if (dynamic_cast<Present*>(&obj)) return Kind::Present;
  if (dynamic_cast<BasketBallNet*>(&obj)) return Kind::Net;
  if (dynamic_cast<HeartTeleport*>(&obj)) return Kind::Teleport;
  if (dynamic_cast<Bird*>(&obj)) return Kind::Bird;
  if (dynamic_cast<Butterfly*>(&obj)) return Kind::Butterfly;
  return Kind::Other;
}

std::string number(double v) {
  std::ostringstream s;
  s << std::round(v);
  return s.str();
}

/// The lives a boss name gives a bird, or none when the name is not a well-formed boss name:
/// "boss" is 2 lives, "boss_N" N lives for N from 1 to 9.
std::optional<int> bossLives(const std::string& name) {
  if (name == "boss") return 2;
  if (name.rfind("boss_", 0) != 0 || name.size() != 6) return std::nullopt;
  const char digit = name[5];
  if (digit < '1' || digit > '9') return std::nullopt;
  return digit - '0';
}

/// The boss-name rule of each kind, or "" when the name is fine.
std::string nameFault(const Child& c) {
  if (c.name.find("boss") == std::string::npos) return "";
  switch (c.kind) {
    case Kind::Bird:
      if (bossLives(c.name)) return "";
      return "a boss bird is named \"boss\" (2 lives) or \"boss_N\" with N lives from 1 to 9, not \"" + c.name + "\"";
    case Kind::Butterfly:
      if (c.name == "boss") return "";
      return "only the name \"boss\" gives a butterfly its 2 lives; \"" + c.name + "\" leaves it 1";
    default: return "\"" + c.name + "\" is a boss name, and only birds and butterflies take lives from their names";
  }
}

/// Where a vertical throw can take the ladybug's centre, through the teleports as the level
/// pairs them. The boat can go under anything and walls and creatures are left out, so this is
/// the height the sky is open to, not a plan of throws.
class Reach {
 public:
  struct Teleport {
    double y;
    int exit;  // index into the list, -1 when alone
  };

  explicit Reach(std::vector<Teleport> teleports) : teleports_(std::move(teleports)) {}

  /// The smallest y the ladybug's centre reaches.
  double Top() {
    best_.assign(teleports_.size(), -std::numeric_limits<double>::infinity());
    top_ = Boat::WaterLineY;
    std::vector<Flight> queue{{Boat::WaterLineY, -Hero::ThrowStrength, -1}};
    // Each teleport is taken again only with a faster ladybug, so this ends; the cap guards it.
    for (std::size_t n = 0; n < queue.size() && n < 256; ++n) fly(queue[n], queue);
    return top_;
  }

 private:
  struct Flight {
    double y;
    double vy;      // velocity, negative upwards
    int cameOutOf;  // the teleport it left, inert for a moment; -1 after a throw
  };

  // Flies one ladybug until it is in the water, noting how high it gets and every teleport it
  // passes through (its centre line) as a new flight from the exit.
  void fly(Flight f, std::vector<Flight>& queue) {
    const double k = frameScale();
    double y = f.y, vy = f.vy;
    for (int frame = 0; y <= WaterY; ++frame) {
      const double before = y;
      vy += GameConst::Gravity * k;
      y += vy * k;
      top_ = std::min(top_, y);
      for (std::size_t t = 0; t < teleports_.size(); ++t) {
        const Teleport& tp = teleports_[t];
        const bool crossed = (before - tp.y) * (y - tp.y) <= 0 && before != y;
        if (!crossed || tp.exit < 0 || (int(t) == f.cameOutOf && frame < ExitInertFrames)) continue;
        // A faster entry (upwards, or from higher up) is the only one worth flying again.
        const double energy = -vy * std::abs(vy) - 2 * GameConst::Gravity * tp.y;
        if (energy <= best_[t]) continue;
        best_[t] = energy;
        queue.push_back({teleports_[tp.exit].y, vy, tp.exit});
      }
    }
  }

  static constexpr double WaterY = 535;  // the ladybug floats from here on
  std::vector<Teleport> teleports_;
  std::vector<double> best_;
  double top_ = 0;
};

}  // namespace

LevelChecker::LevelChecker(std::filesystem::path symbolsDir) : symbolsDir_(std::move(symbolsDir)) {
  rt::SymbolLibrary art;
  art.loadDirectory(symbolsDir_);  // fails here, once, when the art itself is broken
}

double LevelChecker::ThrowTop() { return Reach({}).Top(); }

LevelChecker::Report LevelChecker::Check(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{file.string() + ": cannot be read"}, 1};
  std::ostringstream text;
  text << in.rdbuf();
  Report report{CheckText(text.str(), file.string()), 0};
  report.faults = report.lines.size();
  // A file broken everywhere would bury the other files' faults: the first few say enough.
  if (report.faults > kMaxFaultsPerFile) {
    const std::size_t more = report.faults - kMaxFaultsPerFile;
    report.lines.resize(kMaxFaultsPerFile);
    report.lines.push_back(file.string() + ": ... and " + std::to_string(more) + " more fault" +
                           (more == 1 ? "" : "s"));
  }
  return report;
}

std::vector<std::string> LevelChecker::CheckText(std::string_view text, const std::string& file) const {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& where, const std::string& reason) {
    faults.push_back(file + ": " + (where.empty() ? "" : where + ": ") + reason);
  };

  // ---- the file's shape: one layout symbol of placed children
  json doc;
  try {
    doc = rt::SymbolReader::parse(text, file);  // the game's own reader, with its limits
  } catch (const std::exception& e) {
    // The reader names the file first; the fault names it once.
    std::string_view reason = e.what();
    if (reason.substr(0, file.size()) == file) reason.remove_prefix(file.size());
    if (!reason.empty() && reason.front() == ':') reason.remove_prefix(1);
    if (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
    fault("", "not well-formed JSON: " + std::string(reason));
    return faults;
  }
  if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object() || doc["symbols"].size() != 1) {
    fault("", "a layout file holds \"symbols\" with exactly one layout in it");
    return faults;
  }
  const std::string layoutName = doc["symbols"].begin().key();
  const json& layout = doc["symbols"].begin().value();
  const std::string stem = std::filesystem::path(file).stem().string();
  if (std::regex_match(stem, std::regex("Level[0-9]+")) && layoutName != stem)
    fault("",
          "the file " + stem + ".json holds the layout \"" + layoutName + "\"; the level looks up \"" + stem + "\"");
  if (!layout.is_object() || !layout.contains("children") || !layout["children"].is_array()) {
    fault("", "the layout \"" + layoutName + "\" needs \"children\": a list of placed symbols");
    return faults;
  }
  for (const auto& [key, value] : layout.items())
    if (key != "children" && key != "note")
      fault("",
            "the layout \"" + layoutName + "\" is one frame of placed children; \"" + key + "\" has no place in it");

  const json& entries = layout["children"];
  rt::SymbolLibrary art;
  art.loadDirectory(symbolsDir_);
  RegisterGameObjectClasses(art);
  auto labelOf = [&](std::size_t i) {
    const json& e = entries[i];
    std::string label = "child " + std::to_string(i + 1);
    if (e.is_object() && e.contains("symbol") && e["symbol"].is_string()) {
      label += " (" + e["symbol"].get<std::string>();
      if (e.contains("name") && e["name"].is_string()) label += " '" + e["name"].get<std::string>() + "'";
      label += ")";
    }
    return label;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& e = entries[i];
    if (!e.is_object() || !e.contains("symbol") || !e["symbol"].is_string()) {
      fault(labelOf(i), "a layout holds only placed symbols: {\"symbol\": NAME, \"x\": X, \"y\": Y}");
      continue;
    }
    if (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
      fault(labelOf(i), "needs its place as numbers \"x\" and \"y\"");
    const std::string symbol = e["symbol"];
    if (!art.has(symbol)) fault(labelOf(i), "there is no symbol \"" + symbol + "\" in the game's art");
  }
  if (!faults.empty()) return faults;

  // ---- the layout as the level builds it
  std::shared_ptr<rt::DisplayObjectContainer> clip;
  try {
    art.loadText(text, file);
    art.validate();
    clip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(art.instantiate(layoutName));
  } catch (const std::exception& e) {
    faults.push_back(e.what());
    return faults;
  }
  if (!clip || clip->numChildren() != entries.size()) {
    fault("", "the layout does not build into its " + std::to_string(entries.size()) + " children");
    return faults;
  }

  std::vector<Child> children;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    rt::DisplayObject& obj = *clip->childPtrAt(i);
    Child c;
    c.label = labelOf(i);
    c.kind = kindOf(obj);
    c.bounds = obj.getBounds(clip.get());
    c.name = entries[i].value("name", "");
    c.className = art.linkedClass(entries[i]["symbol"].get<std::string>());
    c.alpha = obj.alpha();
    children.push_back(c);
  }

  // ---- each child on its own
  int flowers = 0;
  std::vector<std::size_t> teleports;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Child& c = children[i];
    const rt::Rect& b = c.bounds;
    if (c.kind == Kind::Other) {
      fault(c.label, "the level does not place a " + (c.className.empty() ? "plain clip" : c.className) +
                         ": it would stay in the layout and be dropped");
      continue;
    }
    if (c.kind == Kind::Flower) ++flowers;
    if (c.kind == Kind::Teleport) teleports.push_back(i);
    if (const std::string why = nameFault(c); !why.empty()) fault(c.label, why);
    if (c.kind == Kind::Coin && c.alpha > 0)
      fault(c.label, "the hidden coin would show before it is found: place it with \"alpha\": 0");
    if (c.kind == Kind::Help) {
      // The help card is drawn at its layout place on the screen, not in the scrolling sky.
      if (b.left() < 0 || b.right() > 800 || b.top() < 0 || b.bottom() > 600)
        fault(c.label, "the help card must lie on the 800 x 600 screen, but spans x " + number(b.left()) + " to " +
                           number(b.right()) + ", y " + number(b.top()) + " to " + number(b.bottom()));
      continue;
    }
    if (b.left() < Left || b.right() > Right)
      fault(c.label, "reaches beyond the side walls (x " + number(b.left()) + " to " + number(b.right()) +
                         "; the bay is 0 to 800)");
    if (b.top() < Top)
      fault(c.label, "reaches above the top of the sky the camera shows (y " + number(b.top()) + ", the top is " +
                         number(Top) + ")");
    if (b.bottom() > Lowest)
      fault(c.label, "sits too low (down to y " + number(b.bottom()) + "): below y " + number(Lowest) +
                         " the boat and the hero ride the water");
  }
  if (flowers == 0) fault("", "no flower: a level is finished by gathering its flowers");
  if (teleports.size() == 1)
    fault(children[teleports[0]].label, "a teleport alone has no exit: teleports come in pairs");

  // ---- things on top of each other
  for (std::size_t i = 0; i < children.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const Child& a = children[i];
      const Child& b = children[j];
      if (a.kind == Kind::Other || b.kind == Kind::Other || a.kind == Kind::Help || b.kind == Kind::Help) continue;
      if (a.bounds.intersects(b.bounds)) fault(a.label, "overlaps " + b.label);
    }

  // ---- what a throw can get at: the teleports paired as the level pairs them, the first
  // one met the hub that every later one leads to and that leads to the last.
  std::vector<Reach::Teleport> pairs;
  for (std::size_t t = 0; t < teleports.size(); ++t) {
    const rt::Rect& b = children[teleports[t]].bounds;
    const int exit = teleports.size() < 2 ? -1 : t == 0 ? int(teleports.size()) - 1 : 0;
    pairs.push_back({b.top() + b.height / 2, exit});
  }
  const double top = Reach(pairs).Top();
  for (const Child& c : children) {
    if (c.kind == Kind::Other || c.kind == Kind::Help) continue;
    if (c.bounds.bottom() - ReachDepth < top)
      fault(c.label, "is out of the throw's reach: its lowest point is at y " + number(c.bounds.bottom()) +
                         ", and the ladybug gets no higher than y " + number(top) +
                         (teleports.empty() ? "" : " even through the teleports"));
  }
  return faults;
}

std::vector<std::string> LevelChecker::CheckSet(const std::filesystem::path& levelsDir) {
  std::vector<std::string> faults;
  for (int level = 1; level <= GameConst::NUMBER_OF_LEVELS; ++level) {
    const std::string name = BasicLevel::LayoutName(level);
    if (!std::filesystem::exists(levelsDir / (name + ".json")))
      faults.push_back((levelsDir / (name + ".json")).string() + ": missing: level " + std::to_string(level) +
                       " is built from the layout \"" + name + "\"");
  }
  return faults;
}
