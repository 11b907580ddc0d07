// A file of art, any bytes, read into the symbol library beside the game's palette: it loads or
// is refused with a std::runtime_error naming the file, and every symbol it defines can be
// made and measured (or is refused the same way).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzExpect.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/DisplayObject.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

bool namesFile(const std::runtime_error& e, const std::string& file) {
  return std::string_view(e.what()).find(file) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::log::setQuiet(true), true);
  (void)quiet;
  const std::string file = "fuzzed.json";
  rt::SymbolLibrary art;
  art.loadFile(LB_SOURCE_DIR "/assets/symbols/palette.json");
  try {
    // As the game loads its art: a file is read, then every reference is checked.
    art.loadText(std::string_view(reinterpret_cast<const char*>(data), size), file);
    art.validate();
  } catch (const std::runtime_error& e) {
    fuzzExpect(namesFile(e, file), "a refused file of art is not named in the message");
    return 0;
  }
  for (const std::string& name : art.names()) {
    try {
      const rt::DisplayObjectPtr obj = art.instantiate(name);
      fuzzExpect(obj != nullptr, "a symbol of the library makes nothing");
      (void)obj->getBounds(obj.get());
    } catch (const std::runtime_error&) {
      // A linked class that refuses its timeline (a missing animation label) says so here.
    }
  }
  return 0;
}
