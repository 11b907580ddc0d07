#include "Runtime/App/App.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "Runtime/Core/AssetsDir.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Render/Renderer.hpp"
#include "Runtime/Store/DataDir.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Clock.hpp"

namespace rt {

namespace {
App* currentApp = nullptr;
constexpr std::string_view kBarsColour = "ink";
}  // namespace

App::App(Options options, const PainterMaker& makePainter)
    : options_(std::move(options)),
      assetsDir_(findAssetsDir()),
      dataDir_(options_.dataDir ? std::filesystem::path(*options_.dataDir) : defaultDataDir()),
      settings_(PlayerSettings::load(dataDir_)),
      stage_(std::make_shared<Stage>(800, 600)),
      loop_(*stage_),
      symbols_(std::make_unique<SymbolLibrary>()),
      mixer_(kSampleRate),
      sounds_(assetsDir_ / "sounds", kSampleRate) {
  currentApp = this;
  loop_.addNoticePump([this] {
    if (device_) device_->update(clock::now());
    mixer_.pumpNotices();
  });
  if (options_.window)
    setPixelSize(options_.window->width, options_.window->height);
  else if (!options_.headless)
    setPixelSize(settings_.windowWidth, settings_.windowHeight);
  if (options_.mute) settings_.muted = true;
  painter_ = makePainter(assetsDir_);
  const auto symbolsDir = assetsDir_ / "symbols";
  if (!std::filesystem::is_directory(symbolsDir))
    throw std::runtime_error("cannot find the game's art in " + symbolsDir.string() +
                             " (set LB_ASSETS_DIR to the assets folder)");
  symbols_->loadDirectory(symbolsDir);
  if (std::filesystem::is_directory(assetsDir_ / "levels")) symbols_->loadDirectory(assetsDir_ / "levels");
  // The bars beside a picture that keeps its shape are the palette's darkest ink, so they read
  // as a frame around the bay rather than as a hole in the screen.
  if (const auto ink = symbols_->palette().find(kBarsColour); ink != symbols_->palette().end())
    painter_->renderer().bars(0xFF000000u | ink->second);
  log::debug("assets from {}, saves in {}", assetsDir_.string(), dataDir_.string());
}

App::~App() {
  device_.reset();  // the device stops pulling before anything it plays goes away
  mixer_.stopAll();
  if (currentApp == this) currentApp = nullptr;
}

App* App::current() { return currentApp; }

void App::setAudioDevice(std::unique_ptr<AudioDevice> device) {
  device_ = std::move(device);
  if (device_ && !active_) device_->pause(true);
}

RuntimeServices App::services() {
  return {
      .mixer = &mixer_, .sounds = &sounds_, .symbols = symbols_.get(), .settings = &settings_, .pixelsPerUnit = [this] {
        const Matrix m = stageToPixels();
        return std::max(std::abs(m.a), std::abs(m.d));
      }};
}

void App::setPixelSize(int w, int h) {
  pixelWidth_ = std::max(w, 1);
  pixelHeight_ = std::max(h, 1);
}

ScaleMode App::fit() const {
  // Circles stay round and letters upright: the picture keeps its shape in any window, whatever
  // the game asks of the stage, unless the player chose --stretch.
  return options_.stretch ? stage_->scaleMode() : ScaleMode::Letterbox;
}

Matrix App::stageToPixels() const {
  const double sx = pixelWidth_ / stage_->stageWidth(), sy = pixelHeight_ / stage_->stageHeight();
  if (fit() == ScaleMode::ExactFit) return Matrix::scaling(sx, sy);
  const double s = std::min(sx, sy);
  return {s, 0, 0, s, (pixelWidth_ - stage_->stageWidth() * s) / 2, (pixelHeight_ - stage_->stageHeight() * s) / 2};
}

void App::paint(BitmapData& target) {
  if (target.width() != pixelWidth_ || target.height() != pixelHeight_) target.resize(pixelWidth_, pixelHeight_);
  painter_->paint(*stage_, target, stageToPixels());
}

bool App::screenshot(const std::string& path) {
  paint(shot_);
  std::string error;
  if (!painter_->writePng(shot_, path, &error)) {
    log::error("cannot write the screenshot {}: {}", path, error);
    return false;
  }
  return true;
}

void App::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  // The game hears of the return with its time running again, and of the leave while it still
  // runs (its handlers may start a delay).
  if (active) resumeTime();
  Event e(active ? events::Activate : events::Deactivate);
  stage_->dispatchEvent(e);
  if (!active) pauseTime();
}

void App::pauseTime() {
  clock::pause(true);
  if (device_) device_->pause(true);
}

void App::resumeTime() {
  clock::pause(false);
  if (device_) device_->pause(false);
}

nlohmann::json App::state() const {
  using nlohmann::json;
  // Every field the dump promises, null until the part of the game that owns it fills it in.
  json s = {{"time_ms", std::int64_t(clock::now())},
            {"frames", loop_.frames()},
            {"screen", nullptr},
            {"gameState", nullptr},
            {"level", nullptr},
            {"score", nullptr},
            {"multiplier", nullptr},
            {"finalScore", nullptr},
            {"progress", nullptr},
            {"maxScores", nullptr},
            {"achievements", nullptr},
            {"flowersLeft", nullptr},
            {"ladybug", nullptr},
            {"boat", nullptr},
            {"camera", nullptr},
            {"muted", nullptr},
            {"paused", !active_}};
  if (stateFields) stateFields(s);
  return s;
}

bool App::writeState(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << state().dump(2) << '\n';
  out.close();
  if (!out) {
    log::error("cannot write the state dump {}", path);
    return false;
  }
  return true;
}

}  // namespace rt
