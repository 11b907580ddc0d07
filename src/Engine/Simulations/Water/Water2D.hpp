#pragma once
// An animated strip of water: a row of surface samples, each an independent damped spring
// (SpringParticle) pulling toward its resting height, joined into one filled polygon with a
// light outline and redrawn every frame. Two timers keep it alive: a ripple timer that every
// 100 ms kicks a run of neighbouring samples with a sine pattern, and, started at random by the
// ripple timer, travelling waves that kick one sample after another from left to right.
// Samples do not pull on their neighbours: the moving shape comes only from the kicks and each
// spring's own swing. The strip itself never moves.
//
// The level places two strips, one behind and one in front of the boat:
//
//   auto water = std::make_shared<Water2D>();
//   water->Init(41, 20, 90, 10, 5, 0x2DCAF3, 150);
//   cam.Add(water, "Back");
//   water->Pos = {0, 505};      // before CreateSamples: the resting line is fixed there
//   water->CreateSamples();     // x = 0, 20, ..., 800
//   water->EnableWaves();
//   ...
//   water->Remove();
//
// The frame step makes no objects: each spring works on its own points in place, and the
// strip's outline path keeps its storage from frame to frame. Ripple and wave ticks allocate
// nothing once a few travelling waves exist (finished ones are started again).

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Simulations/Water/SpringParticle.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/Graphics.hpp"

class Water2D : public GameObject {
 public:
  /// Makes a bubble's art as a game object (an editor symbol, instanced).
  using BubbleArt = std::function<std::shared_ptr<GameObject>()>;

  Water2D();
  ~Water2D() override;

  std::vector<std::shared_ptr<SpringParticle>> WaterSamples;  ///< surface samples, left to right
  int SamplesCount = 0;                                       ///< number of samples (41 in the game)
  double SampleWidth = 0;                                     ///< horizontal distance between neighbouring samples (20)
  double WaterDepth = 0;                                      ///< height of the body below the right-most sample (90)
  int ModulationRange = 0;                                    ///< neighbouring samples one ripple kick touches (10)
  double WaveAmp = 0;                                         ///< strength of a ripple kick (5)
  rt::Rgb WaterColor = 0xCAD1ED;         ///< colour of the surface; the body deepens toward the bottom
  double fixedTimeStep = 20;             ///< ms of every spring step: 1000 / step rate
  std::unique_ptr<Thread> WavesThread;   ///< the ripple timer (100 ms, endless); none until EnableWaves
  std::unique_ptr<Thread> bubbleThread;  ///< the bubble timer (1000 ms, endless); none until EnableBubbles
  SpringParticle* lastItem = nullptr;    ///< the last sample, remembered by the drawing pass

  /// Stores the parameters, starts an empty sample list, fixedTimeStep = 1000 / stepRate. A
  /// larger step rate means a smaller step: slower, softer motion.
  void Init(int samplesCount, int sampleWidth, int waterDepth, int modulationRange, int waveAmp, rt::Rgb waterColor,
            int stepRate = 50);
  /// SamplesCount samples at x = Pos.x + i * SampleWidth on the line y = Pos.y, resting there.
  void CreateSamples();
  /// Waves the ripples send across at once at most: three ticks in ten start one, and each
  /// takes SamplesCount - 1 ticks to cross, so about a dozen are under way on average.
  static constexpr std::size_t RippleWaves = 24;
  /// Creates (once) and starts the ripple timer, with the RippleWaves waves it may start.
  void EnableWaves();
  /// Stops the ripple timer; travelling waves under way stop kicking from their next tick on.
  void DisableWaves();
  /// One travelling wave: every `speed` ms the next sample from the second on gets phase * amp
  /// added to its vertical velocity, while the ripples run and the strip's camera is not paused.
  void MakeWave(int phase, double amp, int speed);
  /// Starts the bubble timer: every second a bubble of `art` rises from the bottom of the
  /// screen in the strip's layer and vanishes at the surface.
  void EnableBubbles(BubbleArt art);
  void DisableBubbles();

  /// Steps every spring once and redraws the strip; nothing while the strip's camera is paused
  /// (the last drawing stays). The elapsed time is not used: the springs keep their own step.
  void Update(double elapsed) override;
  /// Stops the ripple timer, removes the samples, then leaves the scene as any game object.
  /// The bubble timer keeps running.
  void Remove() override;

  /// World y of the surface at world x, between the two nearest samples (the end samples'
  /// height beyond the ends); Pos.y without samples.
  [[nodiscard]] double SurfaceHeight(double x) const;
  /// Pushes the surface at world x: the nearest sample gets `force` added to its vertical
  /// velocity (positive is down), its two neighbours half of it.
  void Splash(double x, double force);

 private:
  struct TravellingWave;
  void RippleTick();
  void WaveTick(TravellingWave& wave);
  void SpawnBubble();

  std::vector<std::unique_ptr<TravellingWave>> waves_;  // finished waves are started again
  [[nodiscard]] TravellingWave* finishedWave(int repeats) const;
  TravellingWave& newWave(unsigned speed, int repeats);
  BubbleArt bubbleArt_;
  rt::GraphicsPath surface_;  // the outline, rebuilt in place every frame
};
