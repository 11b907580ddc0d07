#!/usr/bin/env python3
"""The desktop build in a window (run it under an X server, e.g. xvfb-run -n 300 -s '-screen 0
1280x1024x24'): what the main menu costs at rest, and how evenly a level is paced.

    bench/desktop_bench.py [--game build-release/ladybug-bay] [--idle-s 20] [--before OLD_GAME]
    bench/desktop_bench.py --play-level 30 [--play-s 60] [--autoplay | --script FILE]

At rest: each configuration opens the game on the main menu, lets it settle for 3 s, then reads
the processor time it takes over --idle-s seconds (user + system, all threads, from /proc), its
peak resident memory (VmHWM) and, from its frame log, when its first frame was presented and
how its frames were paced. The baseline of the same run is the same game made to draw through
SDL's GL renderer (SDL_RENDER_DRIVER=opengl: the texture way, on a software GL under Xvfb);
--before adds another build of the game (one without --frame-log shows no first frame). The
time a --version run takes is printed too: the start-up before the game's clock starts, which
the first-frame time leaves out.

In play: the level is started with --start-level (and --unlock-all), played by the bot, by an
input script, or (neither given) by a player who throws at the sky every 1.5 s, sweeping from
left to right, for --play-s seconds; the frame log's pacing is printed, the first 2 s (the
level's start) left out.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from frame_log_summary import read_starts, summarise  # noqa: E402

SETTLE_S = 3.0
PLAY_SKIP_MS = 2000.0


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return float("nan")


def first_present_ms(log):
    if not log.exists():
        return float("nan")
    lines = log.read_text().splitlines()[1:]
    for line in lines:
        present = line.split(",")[4] if line.count(",") == 4 else ""
        if present:
            return float(present)
    return float("nan")


def knows_frame_log(game):
    return "--frame-log" in subprocess.run([game, "--help"], capture_output=True, text=True).stdout


def run_at_rest(game, env_extra, idle_s, work, name):
    data = work / f"data-{name}"
    log = work / f"frames-{name}.csv"
    args = [game, "--data-dir", str(data)]
    if knows_frame_log(game):
        args += ["--frame-log", str(log)]
    env = dict(os.environ, **env_extra)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(SETTLE_S)
    if proc.poll() is not None:
        sys.exit(f"{name}: the game exited with {proc.returncode} before the measurement")
    t0, c0 = time.monotonic(), cpu_seconds(proc.pid)
    time.sleep(idle_s)
    t1, c1 = time.monotonic(), cpu_seconds(proc.pid)
    rss = peak_rss_mib(proc.pid)
    proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit: the frame log is finished
    proc.wait(timeout=10)
    pacing = summarise(read_starts(log), SETTLE_S * 1000) if log.exists() else None
    return {"name": name, "cpu": 100 * (c1 - c0) / (t1 - t0), "rss": rss, "first": first_present_ms(log),
            "p99": pacing["p99"] if pacing else float("nan")}


def version_run_ms(game):
    start = time.perf_counter()
    subprocess.run([game, "--version"], capture_output=True)
    return (time.perf_counter() - start) * 1000


def at_rest(options):
    game = str(Path(options.game).resolve())
    runs = [("baseline: SDL GL renderer", game, {"SDL_RENDER_DRIVER": "opengl"}), ("game as built", game, {})]
    if options.before:
        runs.append(("before: " + options.before, str(Path(options.before).resolve()), {}))
    with tempfile.TemporaryDirectory(prefix="desktop-bench-") as work:
        rows = [run_at_rest(g, env, options.idle_s, Path(work), str(i)) | {"name": name}
                for i, (name, g, env) in enumerate(runs)]
    base = rows[0]
    print(f"main menu at rest, {options.idle_s:.0f} s after {SETTLE_S:.0f} s to settle")
    print(f"| run | CPU (% of a core) | x baseline | peak RSS (MiB) | x baseline | first present (ms) | rest p99 interval (ms) |")
    print(f"|:----|------------------:|-----------:|---------------:|-----------:|-------------------:|-----------------------:|")
    for r in rows:
        print(f"| {r['name']} | {r['cpu']:.1f} | {r['cpu'] / base['cpu']:.2f} | {r['rss']:.1f} | {r['rss'] / base['rss']:.2f} "
              f"| {r['first']:.0f} | {r['p99']:.2f} |")
    print(f"a --version run (start-up before the game's clock, and exit): {version_run_ms(game):.0f} ms")
    return 0


def throws_script(seconds):
    """Clicks that skip the level's overview and dismiss the house card's "Continue", then a
    throw every 1.5 s at points across the sky."""
    lines = ["500 click 400 300", "1500 click 400 380", "2500 click 400 380", "3500 click 400 380"]
    for i, t in enumerate(range(5000, int(seconds * 1000), 1500)):
        x, y = 150 + (i * 97) % 500, 80 + (i * 53) % 220
        lines += [f"{t} move {x} {y}", f"{t + 40} click {x} {y}"]
    return "\n".join(lines) + "\n"


def in_play(options):
    game = str(Path(options.game).resolve())
    with tempfile.TemporaryDirectory(prefix="desktop-bench-") as work:
        log = Path(work) / "frames.csv"
        given_script = options.script
        if not options.autoplay and not options.script:
            options.script = str(Path(work) / "throws.txt")
            Path(options.script).write_text(throws_script(options.play_s))
        args = [game, "--data-dir", str(Path(work) / "data"), "--unlock-all", "--start-level", str(options.play_level),
                "--until", str(int(options.play_s * 1000)), "--frame-log", str(log)]
        if options.autoplay:
            args.append("--autoplay")
        if options.script:
            args += ["--script", str(Path(options.script).resolve())]
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        done = subprocess.run(args, env=env, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"the game exited with {done.returncode}\n{done.stderr}")
        s = summarise(read_starts(log), PLAY_SKIP_MS)
    how = "the bot" if options.autoplay else f"the script {options.script}" if given_script else "a player's throws"
    print(f"level {options.play_level}, {options.play_s:.0f} s played by {how} (the first {PLAY_SKIP_MS / 1000:.0f} s left out)")
    print(f"frames {s['frames']}, interval p50 {s['p50']:.2f} ms, p99 {s['p99']:.2f} ms, max {s['max']:.2f} ms, "
          f"over 50 ms: {s['over50']}")
    return 0


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(here.parent / "build-release" / "ladybug-bay"))
    parser.add_argument("--idle-s", type=float, default=20.0)
    parser.add_argument("--before", help="another build of the game to measure at rest beside this one")
    parser.add_argument("--play-level", type=int)
    parser.add_argument("--play-s", type=float, default=60.0)
    parser.add_argument("--autoplay", action="store_true")
    parser.add_argument("--script")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run under an X server, e.g. xvfb-run -n 300 -s '-screen 0 1280x1024x24'")
    return in_play(options) if options.play_level else at_rest(options)


if __name__ == "__main__":
    sys.exit(main())
