#include "Engine/Simulations/Water/Water2D.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

// Every sample sinks a little each frame, so a calm strip rests just below its line.
constexpr double Pull = 0.05;
// The body darkens from the surface colour toward this deep blue at the bottom.
constexpr rt::Rgb DeepWater = 0x1B4F9E;
constexpr double DeepMix = 0.55;

rt::Rgb mix(rt::Rgb a, rt::Rgb b, double t) {
  auto channel = [&](int shift) {
    const double ca = double((a >> shift) & 255), cb = double((b >> shift) & 255);
    return rt::Rgb(std::lround(ca + (cb - ca) * t)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

struct Water2D::TravellingWave {
  TravellingWave(unsigned speed, int repeats) : thread(speed, repeats) {}
  Thread thread;
  double kick = 0;
};

Water2D::Water2D() {
  // The outline: a soft white rim, 5 wide, rounded at the joints, open at the ends.
  rt::StrokeStyle rim;
  rim.width = 5;
  rim.paint = rt::Paint::solid(0xFFFFFF, 0.5);
  rim.cap = rt::StrokeStyle::Cap::Butt;
  rim.join = rt::StrokeStyle::Join::Round;
  surface_.stroke = rim;
  surface_.fill.kind = rt::Paint::Kind::Linear;
  surface_.fill.stops = {{0, WaterColor}, {1, mix(WaterColor, DeepWater, DeepMix)}};
}

Water2D::~Water2D() = default;

void Water2D::Init(int samplesCount, int sampleWidth, int waterDepth, int modulationRange, int waveAmp,
                   rt::Rgb waterColor, int stepRate) {
  SamplesCount = samplesCount;
  SampleWidth = sampleWidth;
  WaterDepth = waterDepth;
  ModulationRange = modulationRange;
  WaveAmp = waveAmp;
  WaterColor = waterColor;
  WaterSamples.clear();
  fixedTimeStep = 1000.0 / stepRate;
}

void Water2D::CreateSamples() {
  WaterSamples.reserve(WaterSamples.size() + std::size_t(std::max(SamplesCount, 0)));
  for (int i = 0; i < SamplesCount; ++i) {
    auto sample = std::make_shared<SpringParticle>();
    sample->Init();
    sample->setPosition(Pos.x + i * SampleWidth, Pos.y);
    sample->EquPos = {sample->x(), sample->y()};
    WaterSamples.push_back(std::move(sample));
  }
  // One move, one line per sample, two lines along the bottom and the close.
  surface_.commands.reserve(WaterSamples.size() + 4);
}

// ---- waves

void Water2D::EnableWaves() {
  if (!WavesThread) {
    WavesThread = std::make_unique<Thread>(100, 0);
    WavesThread->SetCallback([this] { RippleTick(); });
  }
  // Every wave the ripples can have under way at once is made now, as if finished, so that
  // play only starts them again and allocates nothing however the waves happen to bunch up.
  const int repeats = SamplesCount - 1;
  if (repeats >= 1)
    while (waves_.size() < RippleWaves) newWave(100, repeats).thread.Counter = repeats;
  WavesThread->Start();
}

void Water2D::DisableWaves() {
  if (WavesThread) WavesThread->Stop();
}

void Water2D::RippleTick() {
  const int count = int(WaterSamples.size());
  const int start = int(rt::random::next() * (count - ModulationRange));
  for (int k = 0; k < ModulationRange; ++k) {
    const int i = start + k;
    if (i >= 0 && i < count) WaterSamples[std::size_t(i)]->Velocity.y -= WaveAmp * std::sin(double(k));
  }
  // Three ticks in ten send a wave across the whole strip as well.
  if (rt::random::next() > 0.7) {
    const double amp = rt::random::next() * 15;
    if (finishedWave(SamplesCount - 1) || waves_.size() < RippleWaves) MakeWave(1, amp, 100);
  }
}

void Water2D::MakeWave(int phase, double amp, int speed) {
  const int repeats = SamplesCount - 1;
  if (repeats < 1) return;  // a repeat count of 0 would never end
  // Waves cross the strip in a few seconds; a finished one is started again instead of making
  // a new timer, so a running level stops allocating once a handful exist.
  TravellingWave* wave = finishedWave(repeats);
  if (wave) {
    wave->thread.Reset();
    wave->thread.Interval(unsigned(speed));
  } else {
    wave = &newWave(unsigned(speed), repeats);
  }
  wave->kick = phase * amp;
  wave->thread.Start();
}

Water2D::TravellingWave* Water2D::finishedWave(int repeats) const {
  for (const auto& w : waves_)
    if (w->thread.RepeatCount == repeats && w->thread.Counter >= repeats) return w.get();
  return nullptr;
}

Water2D::TravellingWave& Water2D::newWave(unsigned speed, int repeats) {
  waves_.push_back(std::make_unique<TravellingWave>(speed, repeats));
  TravellingWave* wave = waves_.back().get();
  wave->thread.SetCallback([this, wave] { WaveTick(*wave); });
  return *wave;
}

void Water2D::WaveTick(TravellingWave& wave) {
  // The n-th tick reaches sample n: the first sample is never kicked.
  const auto n = std::size_t(wave.thread.Counter);
  const bool rippling = WavesThread && WavesThread->Running;
  if (rippling && Cam && !Cam->paused && n < WaterSamples.size()) WaterSamples[n]->Velocity.y += wave.kick;
}

// ---- bubbles

void Water2D::EnableBubbles(BubbleArt art) {
  bubbleArt_ = std::move(art);
  if (!bubbleThread) {
    bubbleThread = std::make_unique<Thread>(1000, 0);
    bubbleThread->SetCallback([this] { SpawnBubble(); });
  }
  bubbleThread->Start();
}

void Water2D::DisableBubbles() {
  if (bubbleThread) bubbleThread->Stop();
}

void Water2D::SpawnBubble() {
  if (!bubbleArt_ || !Cam || !layerName) return;  // a bubble lives in the strip's layer
  auto bubble = bubbleArt_();
  if (!bubble) return;
  bubble->Pos = {rt::random::next() * 800 + Cam->Pos.x, 600};
  bubble->Velocity = {0, -1};
  bubble->blendMode(rt::BlendMode::Add);
  bubble->UniformScale = 0.3 + rt::random::next() * 0.7;
  bubble->alpha(0.6);
  const double seed = rt::random::next() * 0.005;
  UpdateObjectStructure& record = bubble->CreateUpdateObject();
  record.target = bubble;
  record.OnUpdate = [seed](GameObject* b) {
    b->Velocity.x = std::sin(rt::clock::now() * seed);
    b->alpha(b->alpha() - 0.01);
    if (b->Pos.y < 535) b->Remove();
  };
  bubble->LayerDepth(LayerDepth() + 1);
  Cam->Add(bubble, *layerName);
}

// ---- the frame

void Water2D::Update(double) {
  if (Cam && Cam->paused) return;
  if (WaterSamples.empty()) return;

  surface_.fill.y0 = 0;
  surface_.fill.y1 = WaterDepth;
  surface_.fill.stops[0].color = WaterColor;
  surface_.fill.stops[1].color = mix(WaterColor, DeepWater, DeepMix);

  auto& cmds = surface_.commands;
  cmds.clear();
  const SpringParticle& first = *WaterSamples.front();
  cmds.push_back({rt::PathCommand::Op::Move, 0, 0, 0, 0, first.x() - Pos.x, first.y() - Pos.y});
  for (const auto& sample : WaterSamples) {
    sample->Velocity.y += Pull;
    // The outline passes through where the sample was before this frame's step.
    cmds.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, sample->x() - Pos.x, sample->y() - Pos.y});
    sample->UpdateParams(fixedTimeStep);
    lastItem = sample.get();
  }
  // The bottom is level and hangs WaterDepth below the right-most sample after its step, so
  // the whole body bobs with that sample.
  const double bottom = lastItem->y() + WaterDepth - Pos.y;
  const double right = lastItem->x() - Pos.x;
  cmds.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, right, bottom});
  cmds.push_back({rt::PathCommand::Op::Line, 0, 0, 0, 0, right - (SamplesCount - 1) * SampleWidth, bottom});
  cmds.push_back({rt::PathCommand::Op::Close});

  // The drawing surface copies the path into the storage it kept from the last frame.
  graphics().setSinglePath(surface_);

  if (UpdateObject && UpdateObject->OnUpdate) {
    const auto target = UpdateObject->target.lock();
    UpdateObject->OnUpdate(target.get());
  }
}

void Water2D::Remove() {
  DisableWaves();
  for (const auto& sample : WaterSamples) sample->Remove();
  WaterSamples.clear();
  lastItem = nullptr;
  GameObject::Remove();
}

// ---- surface queries

double Water2D::SurfaceHeight(double x) const {
  if (WaterSamples.empty()) return Pos.y;
  if (WaterSamples.size() == 1 || SampleWidth <= 0) return WaterSamples.front()->y();
  const double u = std::clamp((x - WaterSamples.front()->x()) / SampleWidth, 0.0, double(WaterSamples.size() - 1));
  const auto i = std::min(std::size_t(u), WaterSamples.size() - 2);
  const double f = u - double(i);
  return WaterSamples[i]->y() * (1 - f) + WaterSamples[i + 1]->y() * f;
}

void Water2D::Splash(double x, double force) {
  if (WaterSamples.empty()) return;
  const double u = SampleWidth > 0 ? (x - WaterSamples.front()->x()) / SampleWidth : 0;
  const long last = long(WaterSamples.size()) - 1;
  const long i = std::clamp(std::lround(u), 0L, last);
  WaterSamples[std::size_t(i)]->Velocity.y += force;
  if (i > 0) WaterSamples[std::size_t(i - 1)]->Velocity.y += force / 2;
  if (i < last) WaterSamples[std::size_t(i + 1)]->Velocity.y += force / 2;
}
