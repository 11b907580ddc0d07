#pragma once

namespace benchsupport {

/// A clock reading in nanoseconds; only differences of two readings mean anything.
using Clock = double (*)();

/// CPU time of the calling thread: what the work costs this core, whatever else runs on the machine.
double threadCpuNanos();
/// CPU time of the whole program, worker threads (the renderer's bands) included.
double processCpuNanos();
/// Wall-clock time, for work spread over several threads.
double wallNanos();

/// Nanoseconds of one plain copy of an 800 x 600 frame's pixels on `clock`, the best of 200: the
/// floor of any frame's cost, which benchmarks report their frames against ("x_copy"). Measured
/// once per clock and run.
double frameCopyNanos(Clock clock);

}  // namespace benchsupport
