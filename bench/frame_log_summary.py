#!/usr/bin/env python3
"""The pacing of a run from its frame log (--frame-log FILE): the median and 99th percentile of
the interval between frame starts, the longest interval, and how many intervals took over 50 ms.

    bench/frame_log_summary.py FILE [--skip-ms MS]

--skip-ms leaves out the frames that started in the first MS ms (start-up, the first level's
loading), so that a run's pacing in play is not mixed with its start.
"""

import argparse
import csv
import sys

HEADER = ["frame", "start_ms", "update_ms", "draw_ms", "present_ms"]
LONG_MS = 50.0


def percentile(sorted_values, p):
    """Nearest-rank percentile of an ascending list."""
    if not sorted_values:
        return float("nan")
    rank = max(1, -(-len(sorted_values) * p // 100))
    return sorted_values[int(rank) - 1]


def read_starts(path):
    with open(path, newline="") as f:
        rows = csv.reader(f)
        header = next(rows, None)
        if header != HEADER:
            sys.exit(f"{path}: not a frame log (the first line should be {','.join(HEADER)})")
        starts = []
        for line, row in enumerate(rows, start=2):
            try:
                starts.append(float(row[1]))
            except (IndexError, ValueError):
                sys.exit(f"{path}:{line}: expected a start time in the second field, got {row!r}")
        return starts


def summarise(starts, skip_ms=0.0):
    kept = [s for s in starts if s >= skip_ms]
    intervals = sorted(b - a for a, b in zip(kept, kept[1:]))
    return {
        "frames": len(kept),
        "p50": percentile(intervals, 50),
        "p99": percentile(intervals, 99),
        "max": intervals[-1] if intervals else float("nan"),
        "over50": sum(1 for i in intervals if i > LONG_MS),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--skip-ms", type=float, default=0.0)
    options = parser.parse_args()
    s = summarise(read_starts(options.file), options.skip_ms)
    if s["frames"] < 2:
        sys.exit(f"{options.file}: fewer than two frames, no interval to measure")
    print(f"frames {s['frames']}")
    print(f"interval p50 {s['p50']:.2f} ms")
    print(f"interval p99 {s['p99']:.2f} ms")
    print(f"interval max {s['max']:.2f} ms")
    print(f"intervals over {LONG_MS:.0f} ms: {s['over50']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
