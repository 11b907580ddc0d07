/*
 * Checks the beat clock and the music slots that restart looping tracks on its bar ends. A track
 * is a bank whose MusicSample knows its length in bars; a slot registers its tracks with the
 * clock, and the clock counts beats into bars, restarts tracks when their bars are up and sets its
 * tempo from theirs. Tests that need exact times step the clock 1 ms at a time with fine(), while
 * the others run 25 ms frames. In 4/4 at 150 bpm beats fall every 396 ms, so the first bar end
 * comes at 1980 ms and later ones 1584 ms apart.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Engine/Sound/MusicSample.hpp"
#include "Engine/Sound/MusicSlot.hpp"
#include "Engine/Sound/SndChannel.hpp"
#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundBank.hpp"
#include "Engine/Sound/SoundFixture.hpp"
#include "Engine/Sound/SyncClock.hpp"

using soundtest::SoundRig;

namespace {

// Loops whose lengths give known tempos in 4/4: 4 bars of 6.4 s and 2 bars of 3.2 s are at
// 150 bpm, 2 bars of 3 s at 160, one bar of 1.6 s at 150.
const std::vector<soundtest::Tone> kLoops = {
    {"four_bars", 6400}, {"two_bars", 3200}, {"two_fast", 3000}, {"one_bar", 1600}};

// Owns the channel that the banks from track() are built on, so a test declares it before its
// tracks and they are released first.
struct Music {
  Music() : mixer(nullptr), channel(0.5, 0, 2, &mixer) {}
  std::shared_ptr<SoundBank> track(const char* asset, int bars) {
    auto bank = std::make_shared<SoundBank>(channel);
    // The bar count turns a file's length into a tempo: 2 bars of 4 beats in 3 s are 8 * 60 / 3 =
    // 160 bpm.
    MusicSample::Create(asset, *bank, bars);
    return bank;
  }
  SndMixer mixer;
  SndChannel channel;
  SyncClock clock;  // made last: it runs from construction
};

// Records the clock times at which a bank's sample was restarted.
struct Restarts {
  explicit Restarts(const SoundBank& b) : bank(b) {}
  // A restart shows as a new valid channel handle. The first play counts as well, since it differs
  // from the empty initial handle. Times are as fine as the polling, so call this after every 1 ms
  // step; two restarts between calls would be recorded as one.
  void look(double now) {
    const rt::SoundChannel c = bank.CurrentSample->Channel;
    if (c.valid() && c != last) times.push_back(now);
    last = c;
  }
  const SoundBank& bank;
  rt::SoundChannel last;
  std::vector<double> times;
};

}  // namespace

TEST(SyncClock, CountsBeatsEvery396msAndBeginsBar2AtTheFifthBeat) {
  SoundRig rig("clock-beats", {});
  SyncClock clock;
  EXPECT_EQ(clock.BPM(), 150);
  EXPECT_EQ(clock.Step, 400);
  EXPECT_EQ(clock.GetTimeSignature().NoteCount, 4);
  std::vector<double> beats;
  int lastBeat = clock.Beats;
  double bar2 = 0;
  // 2100 ms takes in the fifth beat at 5 * 396 = 1980 and ends before the sixth at 2376.
  for (int ms = 0; ms < 2100; ++ms) {
    rig.fine(1);
    if (clock.Beats != lastBeat) beats.push_back(rig.now());
    if (clock.Bars == 2 && bar2 == 0) bar2 = rig.now();
    lastBeat = clock.Beats;
  }
  EXPECT_EQ(beats, (std::vector<double>{396, 792, 1188, 1584, 1980}));
  EXPECT_DOUBLE_EQ(bar2, 1980);
  // The beat count runs 1 to 4 and returns to 1 together with the new bar.
  EXPECT_EQ(clock.Beats, 1);
}

TEST(SyncClock, ALateTickDelaysTheBeatAndTheNextOneCountsFromThen) {
  SoundRig rig("clock-late", {});
  SyncClock clock;
  rig.fine(390);
  // One jump from 390 to 410 steps over the beat due at 396, which is then counted at 410.
  rig.vt.wait(20);  // a stall: the stepper next runs at 410
  EXPECT_EQ(clock.Beats, 1);
  // Now at 805, well past 792: a clock that kept to its original schedule would already have
  // counted the second beat.
  rig.fine(395);
  EXPECT_EQ(clock.Beats, 1);
  rig.fine(1);  // 806 = 410 + 396
  EXPECT_EQ(clock.Beats, 2);
}

TEST(SyncClock, StopAndStartKeepTheBeatAndBarCounts) {
  SoundRig rig("clock-stop", {});
  SyncClock clock;
  // Six beats end at 2376, so the stop falls 24 ms into the seventh.
  rig.fine(2400);
  const int beats = clock.Beats;
  const int bars = clock.Bars;
  clock.Stop();
  rig.fine(3000);
  EXPECT_EQ(clock.Beats, beats);
  EXPECT_EQ(clock.Bars, bars);
  clock.Start();
  // A full 396 ms must pass after Start; the 24 ms that had run before the stop are not credited.
  rig.fine(395);
  EXPECT_EQ(clock.Beats, beats) << "the next beat counts from the Start";
  rig.fine(1);
  // Wraps the count, so 4 is followed by 1.
  EXPECT_EQ(clock.Beats, beats % 4 + 1);
}

TEST(SyncClock, AFourBarTrackKeepsTheTempoAndRestartsEveryFourthBarEnd) {
  SoundRig rig("clock-four", kLoops);
  Music m;
  auto track = m.track("four_bars", 4);
  auto* sample = static_cast<MusicSample*>(track->CurrentSample);
  MusicSlot slot(m.clock);
  slot.Add("beat", track);
  slot.Play();
  EXPECT_FALSE(track->Playing) << "nothing sounds before the first bar end";
  EXPECT_DOUBLE_EQ(sample->BPM(), 150);
  Restarts r(*track);
  std::vector<double> barEnds;
  int bars = m.clock.Bars;
  // Ten bar ends fit in 17 s, the last at 1980 + 9 * 1584 = 16236, which covers the restarts
  // expected at 1980, 8316 and 14652.
  for (int ms = 0; ms < 17000; ++ms) {
    rig.fine(1);
    r.look(rig.now());
    if (m.clock.Bars != bars) barEnds.push_back(rig.now());
    bars = m.clock.Bars;
  }
  ASSERT_GE(barEnds.size(), 10u);
  EXPECT_EQ(m.clock.BPM(), 150);
  EXPECT_EQ(m.clock.Step, 400);
  // Bar ends 1, 5, 9: 1980, then every 4 bars of 4 beats of 396 ms.
  EXPECT_EQ(r.times, (std::vector<double>{barEnds[0], barEnds[4], barEnds[8]}));
  EXPECT_DOUBLE_EQ(barEnds[4] - barEnds[0], 4 * 4 * 396);
}

TEST(SyncClock, TwoTracksSetTheTempoToTheirAverageAtTheNextBarEnd) {
  SoundRig rig("clock-average", kLoops);
  Music m;
  auto slow = m.track("four_bars", 4);
  auto fast = m.track("two_fast", 2);
  MusicSlot slot(m.clock);
  slot.Add("slow", slow);
  slot.Add("fast", fast);
  EXPECT_DOUBLE_EQ(static_cast<MusicSample*>(fast->CurrentSample)->BPM(), 160);
  slot.Play();
  // Up to the first bar end, where the new tempo is taken over and both tracks start.
  rig.fine(1980);
  EXPECT_EQ(m.clock.Bars, 2);
  // (150 + 160) / 2 = 155 bpm, and 60000 / 155 is about 387 ms a beat.
  EXPECT_EQ(m.clock.BPM(), 155);
  EXPECT_EQ(m.clock.Step, 387);
  // 310 is 150 + 160, the sum over both tracks, where the BPM above is that sum shared between
  // them.
  EXPECT_DOUBLE_EQ(m.clock.AverageTempo(), 310);
  EXPECT_TRUE(slow->Playing);
  EXPECT_TRUE(fast->Playing);
}

TEST(SyncClock, TracksOfDifferentLengthsRestartTogetherOnSharedBarEnds) {
  SoundRig rig("clock-step", kLoops);
  Music m;
  auto four = m.track("four_bars", 4);
  auto two = m.track("two_bars", 2);
  auto one = m.track("one_bar", 1);
  MusicSlot slot(m.clock);
  slot.Add("four", four);
  slot.Add("two", two);
  slot.Add("one", one);
  slot.Play();
  Restarts r4(*four), r2(*two), r1(*one);
  std::vector<double> barEnds;
  int bars = m.clock.Bars;
  // 16 s takes in nine bar ends, the last at 14652, so index 8 exists for the comparisons below.
  for (int ms = 0; ms < 16000; ++ms) {
    rig.fine(1);
    for (Restarts* r : {&r4, &r2, &r1}) r->look(rig.now());
    if (m.clock.Bars != bars) barEnds.push_back(rig.now());
    bars = m.clock.Bars;
  }
  ASSERT_GE(barEnds.size(), 9u);
  EXPECT_EQ(r4.times, (std::vector<double>{barEnds[0], barEnds[4], barEnds[8]}));
  EXPECT_EQ(r2.times, (std::vector<double>{barEnds[0], barEnds[2], barEnds[4], barEnds[6], barEnds[8]}));
  // One-bar loops restart at every bar end (our choice; the counter rule alone would skip one).
  EXPECT_EQ(r1.times, std::vector<double>(barEnds.begin(), barEnds.end()));
  EXPECT_EQ(m.clock.BPM(), 150);
}

TEST(MusicSlot, NeverSilencesEveryTrackUnlessAllowed) {
  SoundRig rig("slot-silence", kLoops);
  Music m;
  MusicSlot slot(m.clock);
  std::vector<std::shared_ptr<SoundBank>> tracks;
  for (const char* name : {"a", "b", "c"}) {
    // One-bar tracks come round at each bar end, so all three are decided on at the same moment.
    tracks.push_back(m.track("one_bar", 1));
    tracks.back()->SilenceFrequency = 99;
    slot.Add(name, tracks.back());
  }
  slot.Play();
  int barEnds = 0;
  int bars = m.clock.Bars;
  for (int f = 0; f < 800; ++f) {  // 20 s: a dozen passes
    rig.frame();
    // Silencing is looked at only in the frame where the bar number changed. Bars are far longer
    // than a 25 ms frame, so no bar end is skipped.
    if (m.clock.Bars == bars) continue;
    bars = m.clock.Bars;
    ++barEnds;
    int silenced = 0;
    for (const auto& t : tracks) silenced += t->Silenced ? 1 : 0;
    // Two of three is the most that may be silent while full silence is not allowed: one track is
    // always kept sounding.
    EXPECT_EQ(silenced, 2) << "bar end " << barEnds;
    EXPECT_EQ(slot.MutedCount, 2);
    for (const auto& t : tracks) EXPECT_DOUBLE_EQ(t->Volume(), t->Silenced ? 0 : 0.5);
  }
  EXPECT_GE(barEnds, 10);

  slot.AllowFullSilence = true;
  // 2 s is longer than a bar, so at least one pass happens under the new setting.
  rig.run(2000);
  for (const auto& t : tracks) EXPECT_TRUE(t->Silenced);
  EXPECT_EQ(slot.MutedCount, 3);

  for (const auto& t : tracks) t->DisableSilence();
  rig.run(2000);
  for (const auto& t : tracks) EXPECT_DOUBLE_EQ(t->Volume(), 0.5) << "every track sounds again at its next pass";
}

TEST(MusicSlot, StopHaltsTheClockAndTracksAndPlayResumesThemOnTheirCounters) {
  SoundRig rig("slot-stop", kLoops);
  Music m;
  auto two = m.track("two_bars", 2);
  MusicSlot slot(m.clock);
  slot.Add("two", two);
  EXPECT_EQ(slot.TrackCount, 1);
  EXPECT_EQ(two->ParentMusicSlot, &slot);
  slot.Play();
  // Reaches the first bar end, before which the track would not be sounding yet.
  rig.fine(1980);
  EXPECT_TRUE(two->Playing);
  slot.Stop();
  EXPECT_FALSE(two->Playing);
  EXPECT_TRUE(two->Stopped);
  EXPECT_FALSE(m.clock.Stepper().Running);
  // Playing again clears Stopped and must not register the bank a second time, which would leave
  // it counted twice on the clock.
  slot.Play();
  EXPECT_FALSE(two->Stopped);
  EXPECT_EQ(m.clock.SampleCount, 1) << "registered once";

  // Taken off the clock, the bank is registered again by the next Play (our choice).
  m.clock.RemoveSample(*two);
  EXPECT_FALSE(two->AddedToClock);
  EXPECT_EQ(m.clock.SampleCount, 0);
  slot.Play();
  EXPECT_TRUE(two->AddedToClock);
  EXPECT_EQ(m.clock.SampleCount, 1);

  // An unknown name leaves the slot as it was.
  slot.Remove("nothing");
  EXPECT_EQ(slot.TrackCount, 1);
  slot.Remove("two");
  EXPECT_EQ(slot.TrackCount, 0);
  // Removal also clears the bank's pointer back to the slot, so it cannot outlast the slot.
  EXPECT_EQ(two->ParentMusicSlot, nullptr);
}

TEST(MusicSlot, AFadeReachesEveryTrack) {
  SoundRig rig("slot-fade", kLoops);
  Music m;
  MusicSlot slot(m.clock);
  auto a = m.track("one_bar", 1);
  auto b = m.track("two_bars", 2);
  slot.Add("a", a);
  slot.Add("b", b);
  slot.Play();
  // Just past the first bar end at 1980, so both tracks are sounding when the fade begins.
  rig.run(2000);
  int finished = 0;
  slot.Fade(0, 200, true, [&] { ++finished; });
  rig.run(250);
  // The callback is run once for each track, not once for the slot.
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(a->Playing);
  EXPECT_FALSE(b->Playing);
}
