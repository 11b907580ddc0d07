/*
 * Turns the text of a symbol file into SymbolDefs, each with a finished Timeline. parse makes the
 * json and rejects duplicate keys; readPalette needs just that json, while readSymbols runs on a
 * reader given the merged palette. A symbol's entries become Frames of FrameItems, with held,
 * changed and tweened frames filled in, and readSymbol then turns the items into placements,
 * giving equal slot and signature the same key. Where travels through the calls to say in errors
 * where a value sits. references_ is set only while readSymbol runs, and drawings_ lets equal
 * shapes share one Graphics.
 */
#include "Runtime/Symbols/SymbolReader.hpp"

#include "Runtime/Core/JsonDepth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/TextField.hpp"

namespace rt {

using json = nlohmann::json;

namespace {

// The game's one line weight, for strokes that do not give a width.
constexpr double kLineWeight = 3;

// The fields readPlacement understands. A "change" may use these alone, and readText strips them
// from a text's signature, so a new placement field has to be added here too.
const std::initializer_list<std::string_view> kPlacementFields = {
    "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "tint", "blend", "glow", "visible"};

std::string show(const json& v) {
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string joined(std::initializer_list<std::initializer_list<std::string_view>> groups) {
  std::string out;
  for (const auto& g : groups)
    for (std::string_view f : g) out += (out.empty() ? "" : ", ") + std::string(f);
  return out;
}

bool contains(std::initializer_list<std::string_view> list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// "#rrggbb" or "#rgb".
std::optional<Rgb> parseHex(const std::string& s) {
  // Digits are checked here because stoul alone would accept a sign, spaces or a 0x prefix. The
  // empty test comes first, so begin() + 1 is valid.
  if (s.empty() || s[0] != '#' ||
      !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  if (s.size() == 7) return Rgb(std::stoul(s.substr(1), nullptr, 16));
  if (s.size() != 4) return std::nullopt;
  // Each digit is doubled by multiplying by 17: #4af gives 4, 10 and 15, then 0x44, 0xaa and 0xff,
  // the same as #44aaff.
  const auto v = std::stoul(s.substr(1), nullptr, 16);
  const Rgb r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
  return (r * 17) << 16 | (g * 17) << 8 | b * 17;
}

double eased(std::string_view ease, double t) {
  if (ease == "in") return t * t;
  if (ease == "out") return 1 - (1 - t) * (1 - t);
  if (ease == "inOut") return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
  return t;
}

}  // namespace

// Where a value sits, for messages: the scope ("symbol 'Boat', frame 3, shape 2") and the field
// inside it ("fill: stops").
struct SymbolReader::Where {
  // Points at the reader's file_ or the caller's string, so a Where must not outlive it.
  const std::string* file;
  std::string scope;
  std::string field;

  [[nodiscard]] Where at(const std::string& part) const {
    return {file, scope.empty() ? part : scope + ", " + part, {}};
  }
  // Keeps the scope and lengthens the field: in("fill") and then in("stops") reads "fill: stops".
  [[nodiscard]] Where in(std::string_view f) const {
    return {file, scope, field.empty() ? std::string(f) : field + ": " + std::string(f)};
  }
  [[noreturn]] void fail(const std::string& message) const {
    std::string m = *file + ": ";
    if (!scope.empty()) m += scope + ": ";
    if (!field.empty()) m += field + ": ";
    throw std::runtime_error(m + message);
  }

  // Also the check that obj is an object at all, so callers run it before looking up keys. The
  // known fields come in groups to let kPlacementFields be joined to a part's own fields.
  void allowOnly(const json& obj, std::initializer_list<std::initializer_list<std::string_view>> known) const {
    if (!obj.is_object()) fail("expected an object, got " + show(obj));
    for (const auto& [key, value] : obj.items()) {
      bool ok = false;
      for (const auto& group : known) ok = ok || contains(group, key);
      if (!ok) fail("unknown field '" + key + "' (known: " + joined(known) + ")");
    }
  }
  // Only a missing key gives the fallback; a null or a string is an error. The other typed readers
  // below follow the same rule.
  [[nodiscard]] double number(const json& obj, std::string_view key, double fallback) const {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) in(key).fail("expected a number, got " + show(*it));
    return it->get<double>();
  }
  /// A number no larger than `limit` either way: a placement far past the screen or the art's
  /// sizes is a typing slip, and would only overflow the bounds and the renderer's pixels.
  [[nodiscard]] double boundedNumber(const json& obj, std::string_view key, double fallback, double limit) const {
    const double v = number(obj, key, fallback);
    // The negated test also fails a NaN. obj.at(key) needs the key to exist, so the fallback must
    // itself lie within the limit.
    if (!(v >= -limit && v <= limit))
      in(key).fail("expected a number from -" + std::to_string(std::llround(limit)) + " to " +
                   std::to_string(std::llround(limit)) + ", got " + show(obj.at(key)));
    return v;
  }
  [[nodiscard]] double unitNumber(const json& obj, std::string_view key, double fallback) const {
    const double v = number(obj, key, fallback);
    if (v < 0 || v > 1) in(key).fail("expected a number from 0 to 1, got " + show(obj.at(key)));
    return v;
  }
  [[nodiscard]] bool boolean(const json& obj, std::string_view key, bool fallback) const {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) in(key).fail("expected true or false, got " + show(*it));
    return it->get<bool>();
  }
  [[nodiscard]] std::string text(const json& obj, std::string_view key, std::string fallback = {}) const {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) in(key).fail("expected a string, got " + show(*it));
    return it->get<std::string>();
  }
  // Tells a missing key from an empty string: missing returns "", empty is an error, so callers
  // may take "" to mean not given.
  [[nodiscard]] std::string name(const json& obj, std::string_view key) const {
    std::string s = text(obj, key);
    if (obj.contains(key) && s.empty()) in(key).fail("must not be empty");
    return s;
  }
  /// A frame number: a whole number from `low` on.
  [[nodiscard]] int frameNumber(const json& v, int low) const {
    if (!v.is_number() || v.get<double>() != std::floor(v.get<double>()))
      fail("expected a frame number, got " + show(v));
    const double f = v.get<double>();
    // The range test comes before the cast, as converting a double that int cannot hold is
    // undefined. It also caps how many frames one tween can create.
    if (f < low || f > 1e6) fail("frame " + show(v) + " is out of range (frames start at " + std::to_string(low) + ")");
    return int(f);
  }
  [[nodiscard]] std::vector<double> numbers(const json& v, std::size_t least, std::size_t most,
                                            const char* shape) const {
    if (!v.is_array() || v.size() < least || v.size() > most ||
        !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); }))
      fail(std::string("expected ") + shape + ", got " + show(v));
    std::vector<double> out;
    for (const json& n : v) out.push_back(n.get<double>());
    return out;
  }
};

// One thing on a frame, before it becomes a placement.
struct SymbolReader::FrameItem {
  // A tween matches parts by kind as well as slot, so a group is not blended into a text that
  // takes over its id.
  enum class Kind { Shapes, Group, Child, Text };
  Kind kind = Kind::Shapes;
  std::string slot;       // who it is across frames: "id:" + id or instance name, or "#" + position
  std::string signature;  // what it shows; same slot and signature on two frames = one instance
  std::string name;       // instance name
  // Neutral values for a newly read part. A part carried over from the previous frame keeps its
  // own, and readPlacement changes only what is given.
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  ColorTransform tint;
  BlendMode blend = BlendMode::Normal;
  std::optional<GlowFilter> glow;
  bool visible = true;
  // Copied along with the item to held and tweened frames and called later, so it must own all it
  // needs.
  std::function<DisplayObjectPtr()> create;
};

struct SymbolReader::Frame {
  std::vector<FrameItem> items;
  std::string label;
  std::string script;
};

// ---- parsing

json SymbolReader::parse(std::string_view text, const std::string& file) {
  // Keys seen in each open object, and the key path to it, to report duplicates.
  std::vector<std::set<std::string>> seen;
  // Runs in step with seen: one entry per open object, holding the key being read in it. List
  // positions are not recorded.
  std::vector<std::string> path;
  const auto callback = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        seen.emplace_back();
        path.emplace_back();
        break;
      case json::parse_event_t::object_end:
        seen.pop_back();
        path.pop_back();
        break;
      case json::parse_event_t::key: {
        const std::string& key = parsed.get_ref<const std::string&>();
        // json::parse would accept a repeated key and keep one of the values, dropping the other
        // unnoticed.
        if (!seen.back().insert(key).second) {
          std::string where;
          // The last entry is left out, as it is a key inside the object and not the way to it. A
          // second "class" in Boat is reported in symbols.Boat.
          for (std::size_t i = 0; i + 1 < path.size(); ++i) where += (where.empty() ? "" : ".") + path[i];
          throw std::runtime_error(file + ": key '" + key + "' appears twice" + (where.empty() ? "" : " in " + where));
        }
        path.back() = key;
        break;
      }
      default: break;
    }
    return true;
  };
  // Looks at the raw text before a json tree is built: later steps such as dump recurse once per
  // level and could run out of stack.
  if (jsonTooDeep(text))
    throw std::runtime_error(file + ": nested more than " + std::to_string(kMaxJsonDepth) + " lists or records deep");
  try {
    return json::parse(text.begin(), text.end(), callback);
  } catch (const json::out_of_range& e) {
    // A number past what a double holds (1e400): named by the key it was read under.
    std::string where;
    for (const std::string& key : path) where += (where.empty() ? "" : ".") + key;
    throw std::runtime_error(file + ": " + (where.empty() ? "" : "\"" + where + "\": ") +
                             "a number too large to hold (" + e.what() + ")");
  } catch (const json::parse_error& e) {
    // Our own line:column from the byte offset, and the parser's reason without its prefix.
    const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    // Searches from the character before at, so a newline that is itself the error counts as the
    // end of its line, not the start of the next.
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
    // With the last newline at offset 10, an error at offset 13 is column 3. On the first line
    // there is no newline to subtract: offset 4 is column 5.
    const std::size_t column = lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
    std::string reason = e.what();
    // Starts at "parse error" to cut the library's own line and column too; if those words are not
    // there, the reason is kept whole.
    const std::size_t colon = reason.find(": ", reason.find("parse error"));
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
    throw std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason);
  }
}

Palette SymbolReader::readPalette(const json& doc, const std::string& file) {
  Palette out;
  if (!doc.is_object() || !doc.contains("palette")) return out;
  const Where w{&file, {}, "palette"};
  const json& p = doc["palette"];
  if (!p.is_object()) w.fail("expected an object of colour names, got " + show(p));
  for (const auto& [name, value] : p.items()) {
    const Where cw = w.in(name);
    // readColor takes a leading # as hex and readFill takes "none" as no paint, so such names
    // could not be used.
    if (name.empty() || name[0] == '#' || name == "none") cw.fail("is not a usable colour name");
    const auto rgb = value.is_string() ? parseHex(value.get<std::string>()) : std::nullopt;
    if (!rgb) cw.fail("expected a colour like \"#ffcc00\", got " + show(value));
    out[name] = *rgb;
  }
  return out;
}

SymbolReader::SymbolReader(std::string file, const Palette& palette, std::shared_ptr<const ChildMaker> makeChild)
    : file_(std::move(file)), palette_(palette), makeChild_(std::move(makeChild)) {}

std::map<std::string, SymbolDef> SymbolReader::readSymbols(const json& doc) {
  const Where w{&file_, {}, {}};
  if (!doc.is_object()) w.fail("expected an object with \"symbols\", got " + show(doc));
  w.allowOnly(doc, {{"symbols", "palette", "note"}});
  std::map<std::string, SymbolDef> out;
  const auto it = doc.find("symbols");
  if (it == doc.end()) return out;
  if (!it->is_object()) w.in("symbols").fail("expected an object of symbols by name, got " + show(*it));
  for (const auto& [name, sym] : it->items()) {
    if (name.empty()) w.in("symbols").fail("a symbol name must not be empty");
    out[name] = readSymbol(name, sym, w.at("symbol '" + name + "'"));
  }
  return out;
}

// Builds one symbol in three steps: read the frames in full, collect the labels, then turn each
// item into a placement. Labels wait for the frames because tweens add frames and the last number
// is not known before.
SymbolDef SymbolReader::readSymbol(const std::string& name, const json& sym, const Where& w) {
  w.allowOnly(sym, {{"class", "frames", "content", "shapes", "children", "labels", "note"}});
  SymbolDef def;
  def.file = file_;
  def.className = w.name(sym, "class");
  references_ = &def.references;

  std::vector<Frame> frames;
  const bool shorthand = sym.contains("content") || sym.contains("shapes") || sym.contains("children");
  if (sym.contains("frames")) {
    if (shorthand) w.fail("give either \"frames\" or the one-frame \"content\", \"shapes\", \"children\"");
    frames = readFrames(sym["frames"], w);
  } else if (shorthand) {
    std::vector<ContentList> lists;
    // This fixed order, not the order in the file, puts shapes at the bottom and children on top.
    // Lists other than content are named in the scope of errors.
    for (const char* key : {"shapes", "content", "children"})
      if (sym.contains(key)) lists.push_back({&sym[key], std::string_view(key) == "content" ? "" : key});
    frames.push_back({readContent(lists, w), {}, {}});
  } else {
    w.fail("needs \"frames\" or, for one frame, \"content\", \"shapes\" or \"children\"");
  }

  // Labels: per frame and in the symbol's table; one label names one frame.
  std::vector<FrameLabel> labels;
  auto addLabel = [&](const std::string& label, int frame, const Where& lw) {
    for (const FrameLabel& l : labels) {
      if (l.name != label) continue;
      if (l.frame == frame) return;
      lw.fail("label '" + label + "' is on frames " + std::to_string(l.frame) + " and " + std::to_string(frame));
    }
    labels.push_back({label, frame});
  };
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (!frames[i].label.empty()) addLabel(frames[i].label, int(i) + 1, w.at("frame " + std::to_string(i + 1)));
  if (const auto it = sym.find("labels"); it != sym.end()) {
    const Where lw = w.in("labels");
    if (!it->is_object()) lw.fail("expected an object like {\"fly_Start\": 1}, got " + show(*it));
    for (const auto& [label, value] : it->items()) {
      const int frame = lw.in(label).frameNumber(value, 1);
      if (frame > int(frames.size()))
        lw.in(label).fail("frame " + std::to_string(frame) + " is past the last frame (" +
                          std::to_string(frames.size()) + ")");
      addLabel(label, frame, lw);
    }
  }
  // Stable, so labels on one frame keep the order they were added: the frame's own first, then
  // those of the table.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });

  auto timeline = std::make_shared<Timeline>();
  timeline->name = name;
  timeline->labels = std::move(labels);
  std::map<std::string, int> keys;  // slot + signature -> placement key, so equal items stay one instance
  for (const Frame& f : frames) {
    TimelineFrame& tf = timeline->frames.emplace_back();
    tf.script = f.script;
    for (const FrameItem& p : f.items) {
      TimelinePlacement& pl = tf.placements.emplace_back();
      // emplace leaves an existing entry alone and returns it. The first new item gets key 1, the
      // next new one 2; if the first comes back unchanged on frame 5 it gets 1 again, while the
      // same slot with another signature gets a new key.
      pl.key = keys.emplace(p.slot + '\n' + p.signature, int(keys.size()) + 1).first->second;
      pl.create = p.create;
      pl.matrix = Matrix::fromTransform(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
      pl.color = p.tint;
      // Follows the copy of the tint, which would overwrite alphaMul.
      pl.color.alphaMul = p.alpha;
      pl.name = p.name;
      pl.blend = p.blend;
      pl.glow = p.glow;
      pl.visible = p.visible;
    }
  }
  def.timeline = std::move(timeline);
  // def is about to leave this function, so the pointer must not stay behind.
  references_ = nullptr;
  return def;
}

// Expands the written entries into one Frame per timeline frame. A tween entry makes no frame
// itself: it sets tweenTo and ease, and the next entry fills the gap before adding itself.
std::vector<SymbolReader::Frame> SymbolReader::readFrames(const json& entries, const Where& w) {
  if (!entries.is_array() || entries.empty()) w.in("frames").fail("expected a list of frames, got " + show(entries));
  std::vector<Frame> frames;
  int tweenTo = 0;  // the frame the pending tween ends on, or 0
  std::string ease;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& e = entries[i];
    if (e.is_object() && e.contains("tweenTo")) {
      const Where tw = w.at("tween after frame " + std::to_string(frames.size()));
      tw.allowOnly(e, {{"tweenTo", "ease"}});
      if (frames.empty()) tw.fail("a tween needs a frame before it");
      if (tweenTo) tw.fail("a tween must be followed by a frame, not another tween");
      tweenTo = tw.in("tweenTo").frameNumber(e["tweenTo"], 1);
      if (tweenTo <= int(frames.size()))
        tw.in("tweenTo").fail("frame " + std::to_string(tweenTo) + " must come after frame " +
                              std::to_string(frames.size()));
      ease = tw.text(e, "ease", "linear");
      if (!contains({"linear", "in", "out", "inOut"}, ease))
        tw.in("ease").fail("expected \"linear\", \"in\", \"out\" or \"inOut\", got " + show(e["ease"]));
      continue;
    }
    // With a tween pending, the entry's number is the tween's target, as the frames between are
    // not in the list yet.
    const int number = tweenTo ? tweenTo : int(frames.size()) + 1;
    const Where fw = w.at("frame " + std::to_string(number));
    fw.allowOnly(e, {{"content", "change", "label", "script"}});
    Frame f;
    f.label = fw.name(e, "label");
    f.script = fw.name(e, "script");
    if (e.contains("content") && e.contains("change")) fw.fail("give either \"content\" or \"change\", not both");
    if (e.contains("content")) {
      f.items = readContent({{&e["content"], {}}}, fw);
    } else {
      // The copy brings slots and signatures along, so the parts get the same keys and stay the
      // same instances. Label and script are not carried over.
      if (!frames.empty()) f.items = frames.back().items;  // held, or changed below
      if (const auto ch = e.find("change"); ch != e.end()) {
        const Where cw = fw.in("change");
        if (frames.empty()) cw.fail("the first frame has nothing to change");
        if (!ch->is_object()) cw.fail("expected an object of parts by id, got " + show(*ch));
        for (const auto& [id, props] : ch->items()) {
          // Parts with an instance name and no id have an "id:" slot too and can be changed by
          // that name; those with neither cannot be reached.
          const std::string slot = "id:" + id;
          const auto part =
              std::find_if(f.items.begin(), f.items.end(), [&](const FrameItem& p) { return p.slot == slot; });
          if (part == f.items.end()) cw.in(id).fail("no part with this id on the frame before");
          cw.in(id).allowOnly(props, {kPlacementFields});
          // Fields that are not given fall back to the part's values from the frame before.
          readPlacement(props, cw.in(id), *part);
        }
      }
    }
    // The keyframe has to be copied into from: push_back below may move the vector's storage and
    // leave a reference dangling.
    if (tweenTo) {
      // The frames between two keyframes: the first one's items, moved part of the way towards
      // the same items of the second.
      const Frame from = frames.back();
      const int first = int(frames.size());
      for (int n = first + 1; n < tweenTo; ++n) {
        // From frame 1 to frame 5, linear, n is 2, 3, 4 and t is 0.25, 0.5, 0.75, so an x going
        // from 0 to 40 passes 10, 20 and 30. Frame 5 itself is f, added below.
        const double t = eased(ease, double(n - first) / double(tweenTo - first));
        Frame mid;
        mid.items = from.items;
        for (FrameItem& p : mid.items) {
          const auto to = std::find_if(f.items.begin(), f.items.end(),
                                       [&](const FrameItem& q) { return q.slot == p.slot && q.kind == p.kind; });
          // A part missing from the next keyframe stays still through the tween. Tint, blend, glow
          // and visible are also kept from the first keyframe until the second.
          if (to == f.items.end()) continue;
          auto mix = [t](double a, double b) { return a + (b - a) * t; };
          p.x = mix(p.x, to->x);
          p.y = mix(p.y, to->y);
          p.scaleX = mix(p.scaleX, to->scaleX);
          p.scaleY = mix(p.scaleY, to->scaleY);
          p.rotation = mix(p.rotation, to->rotation);
          p.alpha = mix(p.alpha, to->alpha);
        }
        frames.push_back(std::move(mid));
      }
      tweenTo = 0;
    }
    frames.push_back(std::move(f));
  }
  if (tweenTo) w.at("tween after frame " + std::to_string(frames.size())).fail("no frame follows the tween");
  return frames;
}

// Reads the lists in order into items, bottom first. Neighbouring shapes gather in run and
// runPaths until a part of another kind, or the end, makes flush turn them into one item. A new
// list does not flush, so a run can go on from "shapes" into "content".
std::vector<SymbolReader::FrameItem> SymbolReader::readContent(const std::vector<ContentList>& lists, const Where& w) {
  std::vector<FrameItem> items;
  int runs = 0, anonymous = 0;
  json run = json::array();  // neighbouring shapes, drawn into one Shape
  std::vector<GraphicsPath> runPaths;
  auto flush = [&] {
    if (run.empty()) return;
    FrameItem p;
    p.kind = FrameItem::Kind::Shapes;
    p.slot = "#shapes" + std::to_string(runs++);
    p.signature = "shapes:" + run.dump();
    p.create = shapeMaker(run.dump(), std::move(runPaths));
    items.push_back(std::move(p));
    run = json::array();
    runPaths.clear();
  };
  for (const ContentList& list : lists) {
    const Where lw = list.scope.empty() ? w : w.at(list.scope);
    if (!list.items->is_array())
      w.in(list.scope.empty() ? "content" : list.scope).fail("expected a list, got " + show(*list.items));
    for (std::size_t i = 0; i < list.items->size(); ++i) {
      const json& item = (*list.items)[i];
      const std::string n = std::to_string(i + 1);
      if (!item.is_object())
        lw.at("item " + n).fail("expected a shape, group, child or text object, got " + show(item));
      // Tested in this order: symbol, text, shapes; what is left is read as a shape, and readShape
      // reports unknown fields. Flushing before each part keeps the drawing order.
      if (item.contains("symbol")) {
        flush();
        items.push_back(readChild(item, lw.at("child " + n), anonymous));
      } else if (item.contains("text")) {
        flush();
        items.push_back(readText(item, lw.at("text " + n), anonymous));
      } else if (item.contains("shapes")) {
        flush();
        items.push_back(readGroup(item, lw.at("group " + n), anonymous));
      } else {
        runPaths.push_back(readShape(item, lw.at("shape " + n)));
        run.push_back(item);
      }
    }
  }
  flush();
  // Two equal slots would share one identity. Numbered slots are unique already, so just "id:"
  // slots can clash, and substr(3) strips that prefix.
  std::set<std::string> slots;
  for (const FrameItem& p : items)
    if (!slots.insert(p.slot).second)
      w.fail("two parts are called '" + p.slot.substr(3) + "' on this frame; give them different ids");
  return items;
}

SymbolReader::FrameItem SymbolReader::readChild(const json& item, const Where& w, int& anonymous) {
  w.allowOnly(item, {{"symbol", "name", "id"}, kPlacementFields});
  FrameItem p;
  p.kind = FrameItem::Kind::Child;
  const std::string symbol = w.name(item, "symbol");
  p.name = w.name(item, "name");
  const std::string id = w.name(item, "id");
  // The id wins over the name, and the name over the position. A part with id "wingL" and name
  // "boss_2" is "id:wingL"; the first with neither is "#0".
  p.slot = !id.empty() ? "id:" + id : !p.name.empty() ? "id:" + p.name : "#" + std::to_string(anonymous++);
  p.signature = "symbol:" + symbol;
  readPlacement(item, w, p);
  // Looks the symbol up when called, not here, and holds makeChild_ itself so that it works after
  // the reader is gone.
  p.create = [make = makeChild_, symbol] { return make ? (*make)(symbol) : nullptr; };
  // For SymbolLibrary::validate, which uses the scope to say where a missing symbol is placed.
  references_->push_back({symbol, w.scope});
  return p;
}

SymbolReader::FrameItem SymbolReader::readText(const json& item, const Where& w, int& anonymous) {
  w.allowOnly(item,
              {{"text", "name", "id", "width", "height", "size", "color", "bold", "align", "wrap", "font", "leading"},
               kPlacementFields});
  FrameItem p;
  p.kind = FrameItem::Kind::Text;
  const std::string text = w.text(item, "text");
  p.name = w.name(item, "name");
  const std::string id = w.name(item, "id");
  p.slot = !id.empty() ? "id:" + id : !p.name.empty() ? "id:" + p.name : "#" + std::to_string(anonymous++);
  TextFormat format;
  format.font = w.text(item, "font", format.font);
  format.size = w.number(item, "size", format.size);
  if (format.size <= 0) w.in("size").fail("must be more than 0");
  if (item.contains("color")) format.color = readColor(item["color"], w.in("color"));
  format.bold = w.boolean(item, "bold", false);
  format.leading = w.number(item, "leading", 0);
  const std::string align = w.text(item, "align", "left");
  if (align == "center")
    format.align = TextAlign::Center;
  else if (align == "right")
    format.align = TextAlign::Right;
  else if (align != "left")
    w.in("align").fail("expected \"left\", \"center\" or \"right\", got " + show(item["align"]));
  const double width = w.number(item, "width", 0);
  const double height = w.number(item, "height", 0);
  // A missing width or height becomes 0, which means fit to the text below, so a written 0 has to
  // be refused here.
  if (item.contains("width") && width <= 0) w.in("width").fail("must be more than 0");
  if (item.contains("height") && height <= 0) w.in("height").fail("must be more than 0");
  const bool wrap = w.boolean(item, "wrap", false);
  if (wrap && width <= 0) w.in("wrap").fail("wrapping needs a \"width\"");
  // The signature leaves out placement, name and id, so a text that only moves keeps its
  // signature, while a new size or colour makes it another instance.
  json look = item;
  for (std::string_view f : kPlacementFields) look.erase(std::string(f));
  look.erase("name");
  look.erase("id");
  p.signature = "text:" + look.dump();
  readPlacement(item, w, p);
  p.create = [text, format, width, height, wrap] {
    auto field = std::make_shared<TextField>();
    field->format(format);
    field->wordWrap(wrap);
    field->text(text);
    if (width <= 0) {
      field->autoSize(true);
    } else {
      // The width has to be set before the height can be measured, since wrapping decides the
      // number of lines. A text height of 48 gives a box of 52.
      field->setBox(width, height);
      if (height <= 0) field->setBox(width, field->textHeight() + 4);
    }
    return field;
  };
  return p;
}

SymbolReader::FrameItem SymbolReader::readGroup(const json& item, const Where& w, int& anonymous) {
  w.allowOnly(item, {{"shapes", "name", "id"}, kPlacementFields});
  FrameItem p;
  p.kind = FrameItem::Kind::Group;
  p.name = w.name(item, "name");
  const std::string id = w.name(item, "id");
  p.slot = !id.empty() ? "id:" + id : !p.name.empty() ? "id:" + p.name : "#" + std::to_string(anonymous++);
  const json& shapes = item["shapes"];
  if (!shapes.is_array() || shapes.empty()) w.in("shapes").fail("expected a list of shapes, got " + show(shapes));
  std::vector<GraphicsPath> paths;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Where sw = w.at("shape " + std::to_string(i + 1));
    if (shapes[i].is_object() &&
        (shapes[i].contains("symbol") || shapes[i].contains("text") || shapes[i].contains("shapes")))
      sw.fail("a group holds shapes only");
    paths.push_back(readShape(shapes[i], sw));
  }
  p.signature = "group:" + shapes.dump();
  readPlacement(item, w, p);
  p.create = shapeMaker(shapes.dump(), std::move(paths));
  return p;
}

// Returns a function that makes a Shape with these paths. Equal signatures share one Graphics
// within the reader, and then the given paths are ignored; this holds because one reader resolves
// colours with one palette.
std::function<DisplayObjectPtr()> SymbolReader::shapeMaker(const std::string& signature,
                                                           std::vector<GraphicsPath> paths) {
  auto& drawing = drawings_[signature];
  if (!drawing) {
    auto g = std::make_shared<Graphics>();
    for (GraphicsPath& path : paths) g->addPath(std::move(path));
    (void)g->bounds();  // computed once here; every copy starts with it cached
    drawing = std::move(g);
  }
  // The captured pointer keeps the Graphics alive after the reader is gone; each Shape is assigned
  // a copy of it.
  return [drawing = drawing] {
    auto shape = std::make_shared<Shape>();
    shape->graphics() = *drawing;
    return shape;
  };
}

// ---- shapes and paint

GraphicsPath SymbolReader::readShape(const json& item, const Where& w) const {
  w.allowOnly(item, {{"path", "circle", "ellipse", "rect", "fill", "stroke", "alpha", "evenOdd"}});
  int geometries = 0;
  for (const char* g : {"path", "circle", "ellipse", "rect"}) geometries += item.contains(g);
  if (geometries != 1) w.fail("a shape needs exactly one of \"path\", \"circle\", \"ellipse\", \"rect\"");

  Graphics g;
  // A placeholder fill to have the geometry recorded as a path; the real paint replaces it below.
  g.beginFill(0);
  if (item.contains("path")) {
    const Where pw = w.in("path");
    if (!item["path"].is_string()) pw.fail("expected SVG path data like \"M0 0 L10 0 Z\", got " + show(item["path"]));
    std::string error;
    if (!g.drawSvgPath(item["path"].get<std::string>(), &error)) pw.fail(error);
  } else if (item.contains("circle")) {
    const auto c = w.in("circle").numbers(item["circle"], 3, 3, "[cx, cy, r]");
    if (c[2] <= 0) w.in("circle").fail("the radius must be more than 0");
    g.drawCircle(c[0], c[1], c[2]);
  } else if (item.contains("ellipse")) {
    const auto e = w.in("ellipse").numbers(item["ellipse"], 4, 4, "[x, y, width, height]");
    if (e[2] <= 0 || e[3] <= 0) w.in("ellipse").fail("width and height must be more than 0");
    g.drawEllipse(e[0], e[1], e[2], e[3]);
  } else {
    const auto r = w.in("rect").numbers(item["rect"], 4, 5, "[x, y, width, height] or [x, y, width, height, radius]");
    if (r[2] <= 0 || r[3] <= 0) w.in("rect").fail("width and height must be more than 0");
    g.drawRoundRect(r[0], r[1], r[2], r[3], r.size() == 5 ? r[4] : 0);
  }
  g.endFill();
  if (g.paths().empty()) w.in("path").fail("draws nothing");

  GraphicsPath path = g.paths().front();
  path.fill = item.contains("fill") ? readFill(item["fill"], w.in("fill")) : Paint{};
  path.stroke = item.contains("stroke") ? readStroke(item["stroke"], w.in("stroke")) : std::nullopt;
  path.evenOdd = w.boolean(item, "evenOdd", false);
  if (path.fill.kind == Paint::Kind::None && !path.stroke) w.fail("a shape needs a \"fill\" or a \"stroke\"");
  // A paint's alpha scales its gradient stops too, so the shape's alpha goes there only.
  const double alpha = w.unitNumber(item, "alpha", 1);
  path.fill.alpha *= alpha;
  // Multiplies what readStroke set: a stroke alpha of 0.5 in a shape of alpha 0.5 ends at 0.25.
  if (path.stroke) path.stroke->paint.alpha *= alpha;
  return path;
}

Paint SymbolReader::readFill(const json& v, const Where& w) const {
  if (v == "none") return {};
  if (!v.is_object()) return Paint::solid(readColor(v, w));
  w.allowOnly(v, {{"linear", "radial", "focal", "stops"}});
  Paint p;
  if (v.contains("linear") == v.contains("radial")) w.fail("a gradient is either \"linear\" or \"radial\"");
  if (v.contains("linear")) {
    if (v.contains("focal")) w.in("focal").fail("only a radial gradient has a focal point");
    const auto l = w.in("linear").numbers(v["linear"], 4, 4, "[x0, y0, x1, y1]");
    p.kind = Paint::Kind::Linear;
    p.x0 = l[0], p.y0 = l[1], p.x1 = l[2], p.y1 = l[3];
  } else {
    const auto r = w.in("radial").numbers(v["radial"], 3, 3, "[cx, cy, r]");
    if (r[2] <= 0) w.in("radial").fail("the radius must be more than 0");
    p.kind = Paint::Kind::Radial;
    // The focal point starts at the centre and moves only if "focal" is given.
    p.x0 = p.fx = r[0], p.y0 = p.fy = r[1], p.r1 = r[2];
    if (v.contains("focal")) {
      const auto f = w.in("focal").numbers(v["focal"], 2, 2, "[fx, fy]");
      p.fx = f[0], p.fy = f[1];
    }
  }
  const Where sw = w.in("stops");
  if (!v.contains("stops") || !v["stops"].is_array() || v["stops"].empty())
    sw.fail("expected a list like [[0, \"#ffffff\"], [1, \"#000000\", 0.5]]");
  double last = 0;
  for (std::size_t i = 0; i < v["stops"].size(); ++i) {
    const json& s = v["stops"][i];
    const Where one = sw.in("stop " + std::to_string(i + 1));
    if (!s.is_array() || s.size() < 2 || s.size() > 3 || !s[0].is_number() || (s.size() == 3 && !s[2].is_number()))
      one.fail("expected [offset, colour] or [offset, colour, alpha], got " + show(s));
    const double offset = s[0].get<double>();
    // Equal neighbours pass, so two stops at 0.5 can make a hard edge. The first need not be 0,
    // nor the last 1.
    if (offset < 0 || offset > 1 || offset < last) one.fail("offsets go up from 0 to 1, got " + show(s[0]));
    last = offset;
    const double alpha = s.size() == 3 ? s[2].get<double>() : 1;
    if (alpha < 0 || alpha > 1) one.fail("alpha goes from 0 to 1, got " + show(s[2]));
    p.stops.push_back({offset, readColor(s[1], one), alpha});
  }
  return p;
}

std::optional<StrokeStyle> SymbolReader::readStroke(const json& v, const Where& w) const {
  if (v == "none") return std::nullopt;
  StrokeStyle s;
  s.width = kLineWeight;
  if (!v.is_object()) {
    s.paint = Paint::solid(readColor(v, w));
    return s;
  }
  w.allowOnly(v, {{"width", "color", "alpha", "cap", "join"}});
  s.width = w.number(v, "width", kLineWeight);
  if (s.width <= 0) w.in("width").fail("must be more than 0");
  if (!v.contains("color")) w.in("color").fail("a stroke needs a colour");
  const json& color = v["color"];
  // readFill is used for gradient objects only, so "none" as a stroke's colour is an error.
  s.paint = color.is_object() ? readFill(color, w.in("color")) : Paint::solid(readColor(color, w.in("color")));
  s.paint.alpha = w.unitNumber(v, "alpha", 1);
  // "round" assigns nothing and leaves the cap StrokeStyle starts with; the same goes for join.
  const std::string cap = w.text(v, "cap", "round");
  if (cap == "butt")
    s.cap = StrokeStyle::Cap::Butt;
  else if (cap == "square")
    s.cap = StrokeStyle::Cap::Square;
  else if (cap != "round")
    w.in("cap").fail("expected \"round\", \"butt\" or \"square\", got " + show(v["cap"]));
  const std::string join = w.text(v, "join", "round");
  if (join == "miter")
    s.join = StrokeStyle::Join::Miter;
  else if (join == "bevel")
    s.join = StrokeStyle::Join::Bevel;
  else if (join != "round")
    w.in("join").fail("expected \"round\", \"miter\" or \"bevel\", got " + show(v["join"]));
  return s;
}

// Serves new parts and "change" entries alike: p's current values are the fallbacks, so what is
// not given stays.
void SymbolReader::readPlacement(const json& item, const Where& w, FrameItem& p) const {
  constexpr double kPosition = 1e7, kScale = 1e4, kRotation = 1e6;
  const double scale = w.boundedNumber(item, "scale", 1, kScale);
  // Applied only if given, else a change of x would reset the scale to 1, and before scaleX and
  // scaleY, which override it: scale 2 with scaleX -2 gives -2 and 2.
  if (item.contains("scale")) p.scaleX = p.scaleY = scale;
  p.x = w.boundedNumber(item, "x", p.x, kPosition);
  p.y = w.boundedNumber(item, "y", p.y, kPosition);
  p.scaleX = w.boundedNumber(item, "scaleX", p.scaleX, kScale);
  p.scaleY = w.boundedNumber(item, "scaleY", p.scaleY, kScale);
  p.rotation = w.boundedNumber(item, "rotation", p.rotation, kRotation);
  p.alpha = w.unitNumber(item, "alpha", p.alpha);
  p.visible = w.boolean(item, "visible", p.visible);
  if (const auto it = item.find("tint"); it != item.end()) {
    const Where tw = w.in("tint");
    if (it->is_object()) {
      tw.allowOnly(*it, {{"color", "amount"}});
      if (!it->contains("color")) tw.in("color").fail("a tint needs a colour");
      p.tint = ColorTransform::tint(readColor((*it)["color"], tw.in("color")), tw.unitNumber(*it, "amount", 1));
    } else {
      p.tint = ColorTransform::tint(readColor(*it, tw));
    }
  }
  if (item.contains("blend")) {
    const std::string blend = w.text(item, "blend");
    static const std::pair<const char*, BlendMode> modes[] = {{"normal", BlendMode::Normal},
                                                              {"add", BlendMode::Add},
                                                              {"multiply", BlendMode::Multiply},
                                                              {"screen", BlendMode::Screen},
                                                              {"layer", BlendMode::Layer}};
    const auto m =
        std::find_if(std::begin(modes), std::end(modes), [&](const auto& mode) { return blend == mode.first; });
    if (m == std::end(modes))
      w.in("blend").fail("expected \"normal\", \"add\", \"multiply\", \"screen\" or \"layer\", got " +
                         show(item["blend"]));
    p.blend = m->second;
  }
  if (const auto it = item.find("glow"); it != item.end()) {
    const Where gw = w.in("glow");
    gw.allowOnly(*it, {{"color", "alpha", "blur", "blurX", "blurY", "strength", "inner", "knockout"}});
    // Starts from the filter's defaults, not from the glow p already has, so a change has to give
    // all the values it wants to keep.
    GlowFilter g;
    if (it->contains("color")) g.color = readColor((*it)["color"], gw.in("color"));
    g.alpha = gw.unitNumber(*it, "alpha", g.alpha);
    // Sets both directions; blurX and blurY then override it. A blur of 6 with blurY 2 gives 6 and
    // 2.
    g.blurX = g.blurY = gw.number(*it, "blur", g.blurX);
    g.blurX = gw.number(*it, "blurX", g.blurX);
    g.blurY = gw.number(*it, "blurY", g.blurY);
    g.strength = gw.number(*it, "strength", g.strength);
    g.inner = gw.boolean(*it, "inner", g.inner);
    g.knockout = gw.boolean(*it, "knockout", g.knockout);
    p.glow = g;
  }
}

Rgb SymbolReader::readColor(const json& v, const Where& w) const {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Hex is tried first. A string starting with # that is not valid hex is not taken from the
    // palette and gets the general message at the end.
    if (const auto rgb = parseHex(s)) return *rgb;
    if (const auto it = palette_.find(s); !s.empty() && s[0] != '#' && it != palette_.end()) {
      return it->second;
    } else if (!s.empty() && s[0] != '#') {
      w.fail("unknown colour '" + s + "' (not \"#rrggbb\" and not in the palette)");
    }
  }
  w.fail("expected a colour like \"#ffcc00\", got " + show(v));
}

}  // namespace rt
