/*
 * Keeps the symbols, the merged palette and the class factories in one shared State, and turns a
 * symbol name into a display object on demand. Loading parses a file, merges its palette into a
 * copy, lets a SymbolReader build the timelines, and stores the new palette once the symbols are
 * in. Timelines hold child makers that come back through State by name, so a child's symbol and
 * class are looked up when it is made, not at load. loadFile and loadText leave the check of
 * references to a later validate call; loadDirectory runs it itself.
 */
#include "Runtime/Symbols/SymbolLibrary.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Runtime/Core/Log.hpp"
#include "Runtime/Symbols/SymbolReader.hpp"

namespace rt {

namespace {
// `base` with `more` added; a name given two different colours is an error.
Palette mergedPalette(const Palette& base, const Palette& more, const std::string& file) {
  // Works on a copy, so a clash leaves the library's palette as it was. Repeating a name with the
  // same colour is accepted: two files may both give sea as #2dcaf3.
  Palette out = base;
  for (const auto& [name, rgb] : more) {
    const auto [it, fresh] = out.emplace(name, rgb);
    if (!fresh && it->second != rgb)
      throw std::runtime_error(file + ": palette: " + name + ": already has another colour in the library");
  }
  return out;
}

std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

struct SymbolLibrary::State {
  std::map<std::string, SymbolDef, std::less<>> symbols;
  Palette palette;
  std::map<std::string, Factory, std::less<>> classes;
  // Mutable because instantiate is const yet records the class names already warned about.
  mutable std::set<std::string, std::less<>> warnedClasses;  // each missing class is reported once
  // Handed to every SymbolReader. Its function holds State weakly, since a strong pointer here
  // would make State own itself and never be freed.
  std::shared_ptr<const ChildMaker> makeChild;

  const SymbolDef& find(std::string_view name) const {
    const auto it = symbols.find(name);
    if (it == symbols.end()) throw std::runtime_error("unknown symbol '" + std::string(name) + "'");
    return it->second;
  }

  DisplayObjectPtr instantiate(std::string_view name) const {
    const SymbolDef& def = find(name);
    std::shared_ptr<MovieClip> clip;
    if (!def.className.empty()) {
      if (const auto c = classes.find(def.className); c != classes.end()) {
        // The class is looked up at each instantiation, so registering it after loading still
        // takes effect for later instances.
        clip = c->second();
        if (!clip)
          throw std::runtime_error("the factory of class '" + def.className + "' made nothing for symbol '" +
                                   std::string(name) + "'");
      } else if (warnedClasses.insert(def.className).second) {
        log::warn("symbol '{}' links to class '{}', which is not registered: it becomes a plain MovieClip", name,
                  def.className);
      }
    }
    if (!clip) clip = std::make_shared<MovieClip>();
    clip->symbolName(std::string(name));
    clip->setTimeline(def.timeline);
    return clip;
  }

  // Reads one parsed file against `withPalette` and adds its symbols, all or none.
  void add(const nlohmann::json& doc, const std::string& file, const Palette& withPalette) {
    SymbolReader reader(file, withPalette, makeChild);
    auto defs = reader.readSymbols(doc);
    // Checking in a separate pass, before the first emplace, is what makes a clash leave nothing
    // behind.
    for (const auto& [name, def] : defs)
      if (const auto it = symbols.find(name); it != symbols.end())
        throw std::runtime_error(file + ": symbol '" + name + "' is already defined in " + it->second.file);
    for (auto& [name, def] : defs) symbols.emplace(name, std::move(def));
  }
};

SymbolLibrary::SymbolLibrary() : state_(std::make_shared<State>()) {
  // Placed children are made through the library by name when their frame is built, so a file
  // may place symbols of files read after it.
  state_->makeChild = std::make_shared<const ChildMaker>(
      [weak = std::weak_ptr<const State>(state_)](const std::string& symbol) -> DisplayObjectPtr {
        const auto state = weak.lock();
        return state ? state->instantiate(symbol) : nullptr;
      });
}

SymbolLibrary::~SymbolLibrary() = default;

void SymbolLibrary::loadDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw std::runtime_error(dir.string() + ": no such symbol folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // directory_iterator gives no fixed order; sorting makes the file blamed for a clash the same on
  // each run.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });

  // Every palette first, so that any file may use the shared colour names.
  std::vector<nlohmann::json> docs;
  Palette palette = state_->palette;
  for (const auto& file : files) {
    docs.push_back(SymbolReader::parse(readWholeFile(file), file.string()));
    palette = mergedPalette(palette, SymbolReader::readPalette(docs.back(), file.string()), file.string());
  }
  for (std::size_t i = 0; i < files.size(); ++i) state_->add(docs[i], files[i].string(), palette);
  state_->palette = std::move(palette);
  validate();
  log::info("symbol library: {} symbols from {} files in {}", state_->symbols.size(), files.size(), dir.string());
}

void SymbolLibrary::loadFile(const std::filesystem::path& file) { loadText(readWholeFile(file), file.string()); }

void SymbolLibrary::loadText(std::string_view text, const std::string& nameForMessages) {
  const nlohmann::json doc = SymbolReader::parse(text, nameForMessages);
  // Colours are resolved while reading, so a file loaded this way can use its own names and those
  // loaded before it, not those of a later file.
  Palette palette = mergedPalette(state_->palette, SymbolReader::readPalette(doc, nameForMessages), nameForMessages);
  // Comes before the palette is stored: a file that fails here adds neither symbols nor colours.
  state_->add(doc, nameForMessages, palette);
  state_->palette = std::move(palette);
}

void SymbolLibrary::validate() const {
  // Must come before the walk below: visit looks each reference up with find, which would fail on
  // a missing name without saying which symbol placed it.
  for (const auto& [name, def] : state_->symbols)
    for (const SymbolDef::Reference& ref : def.references)
      if (!has(ref.symbol))
        throw std::runtime_error(def.file + ": " + ref.where + ": symbol: no symbol named '" + ref.symbol +
                                 "' in the library");

  // A symbol that places itself, directly or through others, would build forever.
  enum class Mark { Open, Done };
  // No mark means not visited, Open means on the current trail, Done means walked without a cycle,
  // so a symbol used in many places is walked once.
  std::map<std::string, Mark, std::less<>> marks;
  std::vector<std::string> trail;
  const auto visit = [&](const auto& self, const std::string& name) -> void {
    if (const auto m = marks.find(name); m != marks.end()) {
      if (m->second == Mark::Done) return;
      std::string cycle;
      // The trail before the first occurrence is left out. With Scene, Boat, Sail on the trail and
      // Sail placing Boat, the message ends in Boat -> Sail -> Boat.
      for (auto it = std::find(trail.begin(), trail.end(), name); it != trail.end(); ++it) cycle += *it + " -> ";
      throw std::runtime_error(state_->find(name).file + ": symbol '" + name + "' contains itself: " + cycle + name);
    }
    marks[name] = Mark::Open;
    trail.push_back(name);
    for (const SymbolDef::Reference& ref : state_->find(name).references) self(self, ref.symbol);
    trail.pop_back();
    marks[name] = Mark::Done;
  };
  for (const auto& [name, def] : state_->symbols) visit(visit, name);
}

bool SymbolLibrary::has(std::string_view name) const { return state_->symbols.find(name) != state_->symbols.end(); }

std::vector<std::string> SymbolLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, def] : state_->symbols) out.push_back(name);
  return out;
}

DisplayObjectPtr SymbolLibrary::instantiate(std::string_view name) const { return state_->instantiate(name); }

std::shared_ptr<const Timeline> SymbolLibrary::timeline(std::string_view name) const {
  return state_->find(name).timeline;
}

// The reference points into the stored symbol and is valid as long as the library, as symbols are
// added but not removed or replaced.
const std::string& SymbolLibrary::linkedClass(std::string_view name) const { return state_->find(name).className; }

const std::map<std::string, Rgb, std::less<>>& SymbolLibrary::palette() const { return state_->palette; }

void SymbolLibrary::registerClass(const std::string& className, Factory factory) {
  state_->classes[className] = std::move(factory);
}

bool SymbolLibrary::isRegistered(std::string_view className) const {
  return state_->classes.find(className) != state_->classes.end();
}

}  // namespace rt
