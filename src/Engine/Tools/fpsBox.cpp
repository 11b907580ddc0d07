/*
 * Measures the frame rate with two sources that share one counter: a frame listener raises
 * frames_, and a one-second timer reads it, builds the text line and sets it back to zero. The
 * rate kept by the timer picks the bar's tint on the following frames. Enable connects both
 * sources and Disable undoes both; the destructor calls Disable, since both handlers capture this
 * object.
 */
#include "Engine/Tools/fpsBox.hpp"

#include <malloc.h>

#include <fmt/format.h>

#include <cmath>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

std::uint64_t heapInUse() {
#ifdef __EMSCRIPTEN__
  // The browser build's allocator only has the older mallinfo, whose counts are ints.
  const struct mallinfo m = mallinfo();
  // Going through unsigned first keeps a count of 2 to 4 GiB right: as an int it is negative, and
  // widening it directly would extend the sign.
  return std::uint64_t(unsigned(m.uordblks)) + unsigned(m.hblkhd);
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

constexpr rt::ColorTransform redBar{1, 1, 1, 1, 250, 0, 0, 0};
constexpr rt::ColorTransform greenBar{1, 1, 1, 1, 0, 100, 0, 0};

}  // namespace

fpsBox::fpsBox(rt::DisplayObject& attachedTo, const Camera2D* camera)
    : MemoryInUse(heapInUse), attachedTo_(attachedTo.weak_from_this()), camera_(camera) {
  rt::TextFormat f;
  f.font = "Verdana";
  f.size = 10;
  f.color = 0xFFFFFF;
  format(f);
  autoSize(true);
  mouseEnabled(false);
  text("Awaiting data...");
  averages_.reserve(4);
}

fpsBox::~fpsBox() { Disable(); }

void fpsBox::Enable() {
  // The running timer marks the box as enabled; a second listener would count each frame twice.
  if (timer_.running()) return;
  timer_.onTick = [this] { report(); };
  auto attached = attachedTo_.lock();
  auto* stage = dynamic_cast<rt::Stage*>(attached.get());
  // Without a live stage the box listens on itself, and targetRate_ is left alone.
  frameSource_ = stage ? static_cast<rt::DisplayObject*>(stage) : this;
  if (stage) targetRate_ = static_cast<int>(stage->frameRate());
  frameListener_ = frameSource_->addEventListener(rt::events::EnterFrame, [this](rt::Event&) { onFrame(); });
  timer_.start();
}

void fpsBox::Disable() {
  timer_.onTick = nullptr;
  timer_.stop();
  if (frameListener_) {
    // The stage may have gone first (at shutdown).
    if (frameSource_ == this || attachedTo_.lock()) frameSource_->removeEventListener(frameListener_);
    frameListener_ = 0;
    frameSource_ = nullptr;
  }
}

void fpsBox::onFrame() {
  ++frames_;
  rt::DisplayObjectContainer* box = parent();
  if (!box || !box->stage()) return;
  if (rt::DisplayObjectContainer* holder = box->parent()) {
    const std::size_t top = holder->numChildren() - 1;
    if (holder->getChildIndex(*box) != static_cast<int>(top)) holder->setChildIndex(*box, top);
  }
  // The rate is 0 until the first report, so the bar starts out red.
  const rt::ColorTransform& tint = currentRate_ < 25 ? redBar : greenBar;
  if (!(box->colorTransform() == tint)) box->colorTransform(tint);
}

void fpsBox::report() {
  // A running average: the last three seconds' counts and the previous average, once four
  // values are in; until then the first second's count.
  averages_.push_back(frames_);
  // Counts 40, 40, 30, 30 collapse to the single entry 35; three later counts of 39 then give (35
  // + 117) / 4 = 38.
  if (averages_.size() == 4) {
    const double mean = (averages_[0] + averages_[1] + averages_[2] + averages_[3]) / 4;
    averages_.assign(1, mean);
  }
  std::string line = fmt::format("{} FPS {} AV", frames_, static_cast<long long>(std::floor(averages_[0] + 0.5)));
  currentRate_ = static_cast<int>(frames_);
  if (targetRate_ != 0) line += fmt::format(" /{}", targetRate_);
  frames_ = 0;
  const std::uint64_t memory = MemoryInUse ? MemoryInUse() : 0;
  line += fmt::format(" | Memory : {} MB", memory >> 20);
  line += fmt::format(" | Cam Update : {} ms", camera_ ? camera_->UpdateTime : 0u);
  line += fmt::format(" | Game Objects : {}", camera_ ? camera_->ObjectCount() : std::size_t{0});
  line += fmt::format(" | Layers : {}", camera_ ? camera_->LayersCount : 0u);
  // Exactly 500 MiB still shows the normal line.
  if (memory > WarningThreshold) line = " Memory Warning !!! Exceeding : 500 MB";
  text(std::move(line));
}
