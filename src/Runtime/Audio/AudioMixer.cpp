/*
 * Mixes sounds held in memory and streamed ones into stereo float blocks, with the work split over
 * two threads. The main thread owns slots_, the mixing thread owns voices_, and neither touches
 * the other's: plays, transforms and stops cross in the command queue, endings come back as
 * notices, and positions and peaks are read from the atomics in status_. A slot stays taken until
 * pumpNotices has read its voice's ending, so the main thread must call that regularly or voices
 * run out. Generations tell successive plays on one voice apart.
 */
#include "Runtime/Audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Audio/SpscQueue.hpp"
#include "Runtime/Core/Log.hpp"

namespace rt {

// A voice as the mixing thread sees it.
struct AudioMixer::Voice {
  enum class State : std::uint8_t { Idle, Waiting, Playing, Stopping };  // Waiting: for a stream's first frames
  State state = State::Idle;
  std::uint32_t generation = 0;
  const float* samples = nullptr;  // a sound in memory
  SoundStream* stream = nullptr;   // or a streamed one
  int channels = 1;
  std::int64_t frames = 0;  // length of the sound
  std::int64_t pos = 0;     // frame of the sound that plays next
  int loopsLeft = 0;
  float gain[2] = {0, 0};    // left and right gain now
  float target[2] = {0, 0};  // where the ramp goes
  float step[2] = {0, 0};    // per frame while ramping
  int rampLeft = 0;          // frames of ramp still to go
};

// A voice as the main thread sees it.
struct AudioMixer::Slot {
  enum class State : std::uint8_t { Free, Playing, Stopping };  // Stopping: until the mixer lets go
  State state = State::Free;
  std::uint32_t generation = 0;
  std::shared_ptr<const SoundData> sound;  // keeps the samples alive while the mixer reads them
  std::function<void()> onComplete;
  float volume = 1;
  float pan = 0;
  // What positionMs answers until the mixing thread has taken up the play.
  double startMs = 0;
};

// What the mixing thread reports about a voice after every block.
struct alignas(64) AudioMixer::Status {
  std::atomic<std::uint32_t> generation{0};  // the play these figures belong to
  std::atomic<std::int64_t> frame{0};
  std::atomic<float> peak[2] = {0.0f, 0.0f};
};

// The pointers own nothing: play's argument and then the Slot's shared_ptr keep the sound alive
// while the mixing thread may use it.
struct AudioMixer::Command {
  enum class Kind : std::uint8_t { Play, Transform, Stop };
  Kind kind = Kind::Play;
  std::uint16_t voice = 0;
  std::uint32_t generation = 0;
  const SoundData* sound = nullptr;
  SoundStream* stream = nullptr;
  std::int64_t startFrame = 0;
  int loops = 0;
  float volume = 1;
  float pan = 0;
};

struct AudioMixer::Notice {
  std::uint16_t voice = 0;
  std::uint32_t generation = 0;
  bool completed = false;  // played to its end (not stopped)
};

struct AudioMixer::Queues {
  // Room for one notice a voice is enough, because a slot is not played again until its last
  // notice has been popped.
  explicit Queues(int voices) : commands(4096), notices(std::size_t(voices)) {}
  SpscQueue<Command> commands;  // main → mixing thread
  SpscQueue<Notice> notices;    // mixing → main thread; a voice has at most one notice pending
};

namespace {

// The finite test comes first because std::clamp would let a NaN through, and one NaN gain would
// spoil the whole mix. An infinite volume also becomes silence.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float clampPan(float p) { return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f; }

// The pan law (see the header): the far side follows a cosine, the near side stays full.
void gainsFor(float volume, float pan, float gain[2]) {
  // Volume 0.8 at pan 0.5 gives far = cos(45°) ≈ 0.707, so left ≈ 0.566 and right 0.8. The max
  // catches the cosine rounding to just below zero at full pan, which would flip the far side's
  // sign.
  const float far = std::max(0.0f, std::cos(std::abs(pan) * std::numbers::pi_v<float> * 0.5f));
  gain[0] = volume * (pan > 0 ? far : 1.0f);
  gain[1] = volume * (pan < 0 ? far : 1.0f);
}

// Below the knee the sum passes unchanged; above it a tanh bends it towards full scale with
// the ceiling with a matching slope at the knee, so the bend itself makes no edge.
float limit(float x) {
  constexpr float knee = AudioMixer::kLimiterKnee;
  constexpr float span = AudioMixer::kLimiterCeiling - knee;
  const float a = std::abs(x);
  if (a <= knee) return x;
  // At knee + span the result is knee + 0.76 × span. Since tanh levels off at 1, louder input
  // flattens towards the ceiling, and copysign treats both halves of the wave alike.
  return std::copysign(knee + span * std::tanh((a - knee) / span), x);
}

// Adds `n` frames of a voice's source to `out`, ramping its gains first if a ramp is running,
// and keeps the largest level of each side.
template <int Ch>
void mixFrames(float gain[2], const float target[2], const float step[2], int& rampLeft, const float* src, int n,
               float* out, float peak[2]) {
  float gl = gain[0], gr = gain[1];
  float pl = peak[0], pr = peak[1];
  const int ramp = std::min(n, rampLeft);
  int i = 0;
  for (; i < ramp; ++i) {
    gl += step[0];
    gr += step[1];
    // With Ch = 1 both indices are i, so a mono sample feeds both sides; with Ch = 2 they are 2i
    // and 2i + 1.
    const float l = src[i * Ch] * gl, r = src[i * Ch + Ch - 1] * gr;
    out[2 * i] += l;
    out[2 * i + 1] += r;
    pl = std::max(pl, std::abs(l));
    pr = std::max(pr, std::abs(r));
  }
  rampLeft -= ramp;
  // Landing exactly on the target removes the rounding error of the added steps. A fade to silence
  // thus ends at a true 0, which the test below relies on.
  if (ramp > 0 && rampLeft == 0) {
    gl = target[0];
    gr = target[1];
  }
  // A silent voice skips the additions, but the caller still moves its position on by n, so it
  // stays in time when turned up again.
  if (gl != 0.0f || gr != 0.0f) {
    for (; i < n; ++i) {
      const float l = src[i * Ch] * gl, r = src[i * Ch + Ch - 1] * gr;
      out[2 * i] += l;
      out[2 * i + 1] += r;
      pl = std::max(pl, std::abs(l));
      pr = std::max(pr, std::abs(r));
    }
  }
  gain[0] = gl;
  gain[1] = gr;
  peak[0] = pl;
  peak[1] = pr;
}

}  // namespace

// The ramp is at least one frame long because steps are divided by its length. Members are
// initialized in the order of their declaration, so voiceCount_ must be declared before the
// members sized from it.
AudioMixer::AudioMixer(int sampleRate, int voices)
    : sampleRate_(sampleRate),
      voiceCount_(std::clamp(voices, 1, kMaxVoices)),
      rampFrames_(std::max(1, int(std::lround(sampleRate * kRampMs / 1000.0)))),
      slots_(std::size_t(voiceCount_)),
      voices_(std::size_t(voiceCount_)),
      status_(std::make_unique<Status[]>(std::size_t(voiceCount_))),
      queues_(std::make_unique<Queues>(voiceCount_)) {}

// Defined here, where Status and Queues are complete, as their unique_ptrs need for deletion.
AudioMixer::~AudioMixer() = default;

// --- main thread ---

SoundChannel AudioMixer::play(std::shared_ptr<const SoundData> sound, double startMs, int loops, float volume,
                              float pan) {
  if (!sound) return {};
  if (sound->sampleRate() != sampleRate_) {
    log::warn("sound '{}' was made for {} Hz, the mixer runs at {} Hz; not played", sound->name(), sound->sampleRate(),
              sampleRate_);
    return {};
  }
  const auto free =
      std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state == Slot::State::Free; });
  // A new sound never takes over a busy voice; voices still fading out count as busy too.
  if (free == slots_.end()) {
    log::debug("sound '{}' dropped: all {} voices are busy", sound->name(), voiceCount_);
    return {};
  }
  const auto voice = std::uint16_t(free - slots_.begin());
  Slot& slot = *free;

  Command c;
  c.kind = Command::Kind::Play;
  c.voice = voice;
  // Generation 0 is skipped on wrap-around, since it marks a voice whose Status has not seen a
  // play yet: 4294967295 is followed by 1.
  c.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  c.sound = sound.get();
  // At 44100 Hz a start of 500 ms is frame 22050. A negative start becomes 0, one past the end
  // becomes the length, and a non-finite one counts as 0.
  c.startFrame = std::clamp<std::int64_t>(std::llround(std::isfinite(startMs) ? startMs * sampleRate_ / 1000.0 : 0.0),
                                          0, sound->frames());
  c.loops = std::max(loops, 0);
  c.volume = clampVolume(volume);
  c.pan = clampPan(pan);
  if (sound->isStreamed()) {
    c.stream = streamer_.start(sound, c.startFrame, c.loops);
    if (!c.stream) {
      log::debug("music '{}' dropped: all streams are busy", sound->name());
      return {};
    }
  }
  if (!queues_->commands.push(c)) {
    // The mixing thread will never see this stream, so it has to be given back here.
    if (c.stream) c.stream->release();
    log::warn("sound '{}' dropped: the mixer is not taking commands", sound->name());
    return {};
  }
  // The slot changes only once the command is queued; every earlier return leaves it free with its
  // old generation.
  slot.state = Slot::State::Playing;
  slot.generation = c.generation;
  slot.sound = std::move(sound);
  slot.onComplete = nullptr;
  slot.volume = c.volume;
  slot.pan = c.pan;
  slot.startMs = double(c.startFrame) * 1000.0 / sampleRate_;
  return SoundChannel(this, voice, slot.generation);
}

void AudioMixer::stopAll() {
  for (int i = 0; i < voiceCount_; ++i)
    if (slots_[i].state == Slot::State::Playing) stop(std::uint16_t(i), slots_[i].generation);
}

void AudioMixer::setMasterVolume(float volume) { masterVolume_.store(clampVolume(volume), std::memory_order_relaxed); }

void AudioMixer::pumpNotices() {
  Notice n;
  while (queues_->notices.pop(n)) {
    Slot& slot = slots_[n.voice];
    // Only the ending of the slot's present play may free it.
    if (slot.generation != n.generation || slot.state == Slot::State::Free) continue;
    // The sound may reach its end before the mixing thread sees a stop, or during the fade. The
    // notice then says completed, but the slot is already Stopping, so no callback runs.
    const bool tell = n.completed && slot.state == Slot::State::Playing;
    // Free the voice before telling, so that the callback may start the sound again.
    auto callback = std::move(slot.onComplete);
    slot.onComplete = nullptr;
    slot.state = Slot::State::Free;
    slot.sound.reset();
    if (tell && callback) callback();
  }
}

int AudioMixer::activeVoices() const {
  return int(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.state != Slot::State::Free; }));
}

bool AudioMixer::isPlaying(std::uint16_t voice, std::uint32_t generation) const {
  // False from the moment stop is queued, although the voice is still fading and activeVoices
  // still counts it.
  return voice < slots_.size() && slots_[voice].generation == generation && slots_[voice].state == Slot::State::Playing;
}

float AudioMixer::volumeOf(std::uint16_t voice) const { return slots_[voice].volume; }
float AudioMixer::panOf(std::uint16_t voice) const { return slots_[voice].pan; }

void AudioMixer::setTransform(std::uint16_t voice, std::uint32_t generation, float volume, float pan) {
  Slot& slot = slots_[voice];
  volume = clampVolume(volume);
  pan = clampPan(pan);
  if (volume == slot.volume && pan == slot.pan) return;
  Command c;
  c.kind = Command::Kind::Transform;
  c.voice = voice;
  c.generation = generation;
  c.volume = volume;
  c.pan = pan;
  // When the queue is full the slot keeps its old values, so asking for the same change again is
  // not mistaken for no change.
  if (!queues_->commands.push(c)) return;
  slot.volume = volume;
  slot.pan = pan;
}

void AudioMixer::stop(std::uint16_t voice, std::uint32_t generation) {
  Command c;
  c.kind = Command::Kind::Stop;
  c.voice = voice;
  c.generation = generation;
  if (!queues_->commands.push(c)) {
    log::warn("sound '{}' cannot be stopped: the mixer is not taking commands", slots_[voice].sound->name());
    return;
  }
  // The slot is not free yet: the mixing thread reads the samples until the fade is over, and its
  // notice frees the slot.
  slots_[voice].state = Slot::State::Stopping;
  slots_[voice].onComplete = nullptr;
}

void AudioMixer::setOnComplete(std::uint16_t voice, std::uint32_t, std::function<void()> fn) {
  slots_[voice].onComplete = std::move(fn);
}

double AudioMixer::positionMs(std::uint16_t voice, std::uint32_t generation) const {
  const Status& st = status_[voice];
  // The acquire pairs with the release store in applyCommands: once the generation matches, the
  // frame read next belongs to this play, not to the voice's previous one.
  if (st.generation.load(std::memory_order_acquire) != generation) return slots_[voice].startMs;  // not started yet
  return double(st.frame.load(std::memory_order_relaxed)) * 1000.0 / sampleRate_;
}

float AudioMixer::peak(std::uint16_t voice, std::uint32_t generation, int side) const {
  const Status& st = status_[voice];
  if (st.generation.load(std::memory_order_acquire) != generation) return 0.0f;
  return st.peak[side].load(std::memory_order_relaxed);
}

// --- mixing thread ---

void AudioMixer::render(float* out, int frames) {
  // The queue is emptied before mixing, so changes take effect from the first frame of this block.
  // Voices add to the buffer, hence the clearing that follows.
  applyCommands();
  std::fill(out, out + std::size_t(frames) * 2, 0.0f);
  for (int i = 0; i < voiceCount_; ++i)
    if (voices_[i].state != Voice::State::Idle) mixVoice(i, out, frames);
  finishBus(out, frames);
}

void AudioMixer::applyCommands() {
  Command c;
  while (queues_->commands.pop(c)) {
    Voice& v = voices_[c.voice];
    switch (c.kind) {
      case Command::Kind::Play: {
        // Overwriting the voice is possible because its slot was free, which means its previous
        // play has already ended here.
        v = Voice{};
        v.generation = c.generation;
        v.stream = c.stream;
        v.samples = c.stream ? nullptr : c.sound->samples().data();
        v.channels = c.sound->channels();
        v.frames = c.sound->frames();
        v.pos = c.startFrame;
        v.loopsLeft = c.loops;
        v.state = c.stream ? Voice::State::Waiting : Voice::State::Playing;
        gainsFor(c.volume, c.pan, v.target);
        if (c.startFrame > 0) {
          // Starting inside a sound would begin on an edge: fade in over the ramp instead.
          v.rampLeft = rampFrames_;
          // The gain starts at 0 from the reset above, so the step is the whole target spread over
          // the ramp.
          for (int s = 0; s < 2; ++s) v.step[s] = v.target[s] / float(rampFrames_);
        } else {
          v.gain[0] = v.target[0];
          v.gain[1] = v.target[1];
        }
        Status& st = status_[c.voice];
        st.frame.store(c.startFrame, std::memory_order_relaxed);
        st.peak[0].store(0.0f, std::memory_order_relaxed);
        st.peak[1].store(0.0f, std::memory_order_relaxed);
        // Stored last, with release, so that a reader who sees the new generation also sees the
        // start frame and zeroed peaks.
        st.generation.store(c.generation, std::memory_order_release);
        break;
      }
      case Command::Kind::Transform:
        // A voice that is stopping ignores transforms; a new target would cancel its fade and keep
        // it sounding.
        if (v.generation != c.generation || v.state == Voice::State::Idle || v.state == Voice::State::Stopping) break;
        gainsFor(c.volume, c.pan, v.target);
        v.rampLeft = rampFrames_;
        // The ramp starts from the gain of this moment, even in the middle of another ramp, so the
        // level does not jump. From 0.4 to 1.0 over 240 frames the step is 0.0025.
        for (int s = 0; s < 2; ++s) v.step[s] = (v.target[s] - v.gain[s]) / float(rampFrames_);
        break;
      case Command::Kind::Stop:
        if (v.generation != c.generation) break;
        // A waiting voice has made no sound yet, so it ends at once without a fade. If the voice
        // is already Idle, neither branch applies: its notice has been sent.
        if (v.state == Voice::State::Waiting) {
          finish(c.voice, false);
        } else if (v.state == Voice::State::Playing) {
          v.state = Voice::State::Stopping;
          v.target[0] = v.target[1] = 0.0f;
          v.rampLeft = rampFrames_;
          for (int s = 0; s < 2; ++s) v.step[s] = -v.gain[s] / float(rampFrames_);
        }
        break;
    }
  }
}

void AudioMixer::mixVoice(int index, float* out, int frames) {
  Voice& v = voices_[index];
  if (v.state == Voice::State::Waiting) {
    // Until the stream is primed the voice adds nothing and its reported position stays at the
    // start frame.
    if (!v.stream->primed()) return;
    v.state = Voice::State::Playing;
  }
  float peak[2] = {0.0f, 0.0f};
  int done = 0;
  // One block can take several passes. A 100-frame sound with 2 loops left fills a 256-frame block
  // with 100, 100 and 56 frames.
  while (done < frames && v.state != Voice::State::Idle) {
    int n = frames - done;
    // Cut at the end of the fade, so that the pass ends exactly when the gain reaches 0.
    if (v.state == Voice::State::Stopping) n = std::min(n, v.rampLeft);
    const float* src;
    if (v.stream) {
      const bool last = v.stream->finished();  // before `readable`, so no final frame is missed
      const int avail = v.stream->readable(src);
      if (avail == 0) {
        if (last) {
          finish(index, true);
        } else {
          // Counts the frames left silent: if a stream runs dry after 100 of 512 frames, 412 are
          // added. The voice keeps its state and goes on when data arrives.
          underruns_.store(underruns_.load(std::memory_order_relaxed) + std::uint64_t(frames - done),
                           std::memory_order_relaxed);
        }
        break;
      }
      n = std::min(n, avail);
    } else {
      n = int(std::min<std::int64_t>(n, v.frames - v.pos));
      src = v.samples + v.pos * v.channels;
    }
    if (v.channels == 1)
      mixFrames<1>(v.gain, v.target, v.step, v.rampLeft, src, n, out + 2 * done, peak);
    else
      mixFrames<2>(v.gain, v.target, v.step, v.rampLeft, src, n, out + 2 * done, peak);
    done += n;
    if (v.stream) {
      v.stream->consume(n);
      // The position wraps to stay within the sound: at frame 900 of 1000, 200 more frames lead to
      // 100. The test avoids a division by zero for a length of 0.
      v.pos = v.frames > 0 ? (v.pos + n) % v.frames : 0;
    } else {
      v.pos += n;
    }
    // Tested before the end of the sound, so a fade that finishes on the last frame is reported as
    // stopped, not completed.
    if (v.state == Voice::State::Stopping && v.rampLeft == 0) {
      finish(index, false);
    } else if (!v.stream && v.pos >= v.frames) {
      // An empty sound ends here whatever its loop count; without the length test it would loop
      // without ever filling the block.
      if (v.loopsLeft > 0 && v.frames > 0) {
        --v.loopsLeft;
        v.pos = 0;
      } else {
        finish(index, true);
      }
    }
  }
  Status& st = status_[index];
  st.frame.store(v.pos, std::memory_order_relaxed);
  // Peaks are taken after the voice's own gain, but before the master volume and the limiter.
  st.peak[0].store(peak[0], std::memory_order_relaxed);
  st.peak[1].store(peak[1], std::memory_order_relaxed);
}

void AudioMixer::finish(int index, bool completed) {
  Voice& v = voices_[index];
  if (v.stream) v.stream->release();
  v.stream = nullptr;
  v.state = Voice::State::Idle;
  // Once this notice is read the main thread may release the samples, so nothing may read them
  // through this voice until its next Play.
  queues_->notices.push(Notice{std::uint16_t(index), v.generation, completed});
}

void AudioMixer::finishBus(float* out, int frames) {
  const float want = masterVolume_.load(std::memory_order_relaxed);
  // Compared with the last target, not with the gain, so a ramp under way is not restarted by
  // every block.
  if (want != masterTarget_) {
    masterTarget_ = want;
    masterRampLeft_ = rampFrames_;
    masterStep_ = (want - masterGain_) / float(rampFrames_);
  }
  float g = masterGain_;
  const int ramp = std::min(frames, masterRampLeft_);
  int i = 0;
  for (; i < ramp; ++i) {
    g += masterStep_;
    // The limiter comes after the master gain, so turning the master down also lessens the bending
    // of loud peaks.
    out[2 * i] = limit(out[2 * i] * g);
    out[2 * i + 1] = limit(out[2 * i + 1] * g);
  }
  masterRampLeft_ -= ramp;
  if (ramp > 0 && masterRampLeft_ == 0) g = masterTarget_;
  masterGain_ = g;
  for (; i < frames; ++i) {
    out[2 * i] = limit(out[2 * i] * g);
    out[2 * i + 1] = limit(out[2 * i + 1] * g);
  }
}

}  // namespace rt
