#!/usr/bin/env python3
"""The bot's full run of the 30 levels, headless: for each level its throws, the game time from
the start of play to its completion, and the wall time of the whole program run; then the totals.

    bench/autoplay_bench.py [--game build/ladybug-bay] [--seed N] [--levels 1-30]

Each level is its own run (`--autoplay --unlock-all --start-level N`) on a fresh data directory,
so a level's figures do not depend on what the levels before it unlocked.
"""

import argparse
import json
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def level_range(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def run_level(game, level, seed, work):
    data = work / f"data{level}"
    dump = work / f"state{level}.json"
    args = [str(game), "--headless", "--autoplay", "--unlock-all", "--seed", str(seed), "--start-level", str(level),
            "--data-dir", str(data), "--dump-state", str(dump)]
    start = time.perf_counter()
    done = subprocess.run(args, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0 or not dump.exists():
        sys.exit(f"level {level}: the game exited with {done.returncode}\n{done.stdout}{done.stderr}")
    state = json.loads(dump.read_text())
    record = state["autoplay"]["levels"][-1] if state["autoplay"]["levels"] else {}
    return {"level": level, "throws": record.get("throws", 0), "play_s": record.get("play_ms", 0) / 1000,
            "game_s": state["time_ms"] / 1000, "wall_s": wall, "completed": record.get("completed", False),
            "score": (state["maxScores"] or [0] * 30)[level - 1]}


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(here.parent / "build" / "ladybug-bay"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", type=level_range, default=range(1, 31))
    options = parser.parse_args()

    rows = []
    with tempfile.TemporaryDirectory(prefix="autoplay-bench-") as work:
        for level in options.levels:
            rows.append(run_level(options.game, level, options.seed, Path(work)))

    print(f"| level | throws | play (s, game) | run (s, game) | wall (s) | score | done |")
    print(f"|------:|-------:|---------------:|--------------:|---------:|------:|:----:|")
    for r in rows:
        print(f"| {r['level']:>5} | {r['throws']:>6} | {r['play_s']:>14.1f} | {r['game_s']:>13.1f} | {r['wall_s']:>8.2f} "
              f"| {r['score']:>5.0f} | {'yes' if r['completed'] else 'NO':^4} |")
    throws = sum(r["throws"] for r in rows)
    play = sum(r["play_s"] for r in rows)
    game = sum(r["game_s"] for r in rows)
    wall = sum(r["wall_s"] for r in rows)
    done = sum(r["completed"] for r in rows)
    print(f"| total | {throws:>6} | {play:>14.1f} | {game:>13.1f} | {wall:>8.2f} |       | {done}/{len(rows)} |")
    print(f"game seconds per wall second: {game / wall:.0f}")
    return 0 if done == len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
