#include "Runtime/Display/MovieClip.hpp"

#include <algorithm>
#include <stdexcept>

#include "Runtime/Display/Stage.hpp"

namespace rt {

namespace {
const std::vector<FrameLabel> noLabels;
}

MovieClip::MovieClip() : bornTick_(Stage::tickCount()) {}

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
  timeline_ = std::move(timeline);
  for (auto& [key, obj] : placed_)
    if (obj->parent() == this) removeChild(*obj);
  placed_.clear();
  shownFrame_ = nullptr;
  current_ = 1;
  enterFrame(1);
  timelineSet();
}

int MovieClip::totalFrames() const { return timeline_ ? std::max<int>(1, int(timeline_->frames.size())) : 1; }

const std::vector<FrameLabel>& MovieClip::labels() const { return timeline_ ? timeline_->labels : noLabels; }

int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }

bool MovieClip::hasLabel(std::string_view label) const { return timeline_ && timeline_->frameOf(label).has_value(); }

int MovieClip::frameOfLabel(std::string_view label) const {
  if (timeline_)
    if (auto f = timeline_->frameOf(label)) return *f;
  throw std::invalid_argument("frame label '" + std::string(label) + "' not found in " +
                              (symbolName().empty() ? className() : symbolName()));
}

std::string MovieClip::currentLabel() const {
  std::string best;
  for (const FrameLabel& l : labels())
    if (l.frame <= current_) best = l.name;
  return best;
}

std::string MovieClip::currentFrameLabel() const {
  for (const FrameLabel& l : labels())
    if (l.frame == current_) return l.name;
  return {};
}

void MovieClip::gotoAndPlay(int frame) { gotoFrame(frame, true); }
void MovieClip::gotoAndStop(int frame) { gotoFrame(frame, false); }
void MovieClip::gotoAndPlay(std::string_view label) { gotoFrame(frameOfLabel(label), true); }
void MovieClip::gotoAndStop(std::string_view label) { gotoFrame(frameOfLabel(label), false); }
void MovieClip::nextFrame() { gotoFrame(current_ + 1, false); }
void MovieClip::prevFrame() { gotoFrame(current_ - 1, false); }

void MovieClip::gotoFrame(int frame, bool play) {
  playing_ = play;
  frame = clampFrame(frame);
  if (frame == current_ && shownFrame_) return;  // staying on a frame does not re-run its script
  enterFrame(frame);
}

void MovieClip::advanceFrame() {
  if (!playing_ || bornTick_ == Stage::tickCount() || totalFrames() <= 1) return;
  enterFrame(current_ >= totalFrames() ? 1 : current_ + 1);
}

void MovieClip::enterFrame(int frame) {
  current_ = frame;
  buildFrame(frame);
  if (inScript_) {
    scriptPending_ = true;  // a goto from a script: the new frame's script runs after it returns
    return;
  }
  runScripts();
}

void MovieClip::runScripts() {
  // A script may go to another frame, whose script then runs too; a bound on the chain keeps
  // two scripts that send the playhead back and forth from hanging the game.
  const auto guard = keepAlive();
  for (int chain = 0; chain < 64; ++chain) {
    scriptPending_ = false;
    inScript_ = true;
    const int frame = current_;
    if (timeline_ && std::size_t(frame) <= timeline_->frames.size()) {
      const std::string& name = timeline_->frames[std::size_t(frame - 1)].script;
      if (!name.empty()) {
        auto it = bindings_.find(name);
        if (it != bindings_.end() && it->second) {
          auto fn = it->second;
          fn();
        } else if (name == "stop") {
          stop();
        }
      }
    }
    if (current_ == frame) {
      auto it = frameScripts_.find(frame);
      if (it != frameScripts_.end() && it->second) {
        auto fn = it->second;
        fn();
      }
    }
    inScript_ = false;
    if (!scriptPending_) return;
  }
}

void MovieClip::buildFrame(int frame) {
  if (!timeline_ || timeline_->frames.empty()) return;
  const TimelineFrame& f = timeline_->frames[std::size_t(clampFrame(frame) - 1)];
  if (&f == shownFrame_) return;
  const TimelineFrame* before = shownFrame_;
  shownFrame_ = &f;

  // Instances not on the new frame leave; instances on both frames stay.
  for (auto it = placed_.begin(); it != placed_.end();) {
    const bool kept = std::any_of(f.placements.begin(), f.placements.end(),
                                  [&](const TimelinePlacement& p) { return p.key == it->first; });
    if (kept) {
      ++it;
    } else {
      if (it->second->parent() == this) removeChild(*it->second);
      it = placed_.erase(it);
    }
  }
  // Place the frame's instances bottom to top, below anything code added on top of the clip.
  std::size_t index = 0;
  for (const TimelinePlacement& p : f.placements) {
    auto found = placed_.find(p.key);
    const TimelinePlacement* previous = nullptr;
    if (before)
      for (const TimelinePlacement& q : before->placements)
        if (q.key == p.key) previous = &q;
    DisplayObjectPtr obj;
    if (found == placed_.end()) {
      if (!p.create) continue;
      obj = p.create();
      if (!obj) continue;
      placed_[p.key] = obj;
      previous = nullptr;
    } else {
      obj = found->second;
    }
    // A kept instance takes the new frame's look only where the frames differ, so that code may
    // move a placed child of a still clip without the timeline putting it back.
    if (!previous || !(previous->matrix == p.matrix)) obj->setMatrix(p.matrix);
    if (!previous || !(previous->color == p.color)) {
      ColorTransform c = p.color;
      obj->alpha(c.alphaMul);
      c.alphaMul = 1;
      obj->colorTransform(c);
    }
    if (!previous || previous->blend != p.blend) obj->blendMode(p.blend);
    if (!previous || previous->glow != p.glow) obj->glow(p.glow);
    if (!previous || previous->visible != p.visible) obj->visible(p.visible);
    if (!p.name.empty()) obj->name(p.name);
    if (obj->parent() != this)
      addChildAt(obj, index);
    else if (getChildIndex(*obj) != int(index))
      setChildIndex(*obj, index);
    ++index;
  }
}

void MovieClip::addFrameScript(int frame, std::function<void()> fn) {
  if (fn)
    frameScripts_[frame] = std::move(fn);
  else
    frameScripts_.erase(frame);
}

void MovieClip::bindScript(const std::string& name, std::function<void()> fn) { bindings_[name] = std::move(fn); }

}  // namespace rt
