#!/usr/bin/env python3
"""Checks that every include under src/ keeps the layers of the program.

Each layer uses only the ones below it: the root (Main) over the game, over the engine,
over the runtime, whose backends alone touch SDL, cairo and the browser. An include that
points upwards, or past the runtime into a backend, is reported as FILE:LINE with the rule it
breaks and what it includes; the exit status is then 1.

    layercheck.py --src src [--allow allowed.txt]

The allow file lists includes that are known to break a rule and are being worked away, one a
line as "FILE INCLUDED" (both paths under src/, '#' starts a comment). An allowed include is not
reported; an allowed entry that no longer breaks anything is mentioned, so the list can shrink.
"""

import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers of the platform that only the backends may include.
PLATFORM = re.compile(r"^(SDL2?/|SDL[_.]|cairo[-./]|cairo$|emscripten[./]|emscripten$)")

def _in(*folders):
    return lambda f: any(f.startswith(d + "/") for d in folders)


def _outside_backends(f):
    return f.startswith("Runtime/") and not f.startswith("Runtime/Backends/")


# (rule, which files it governs, what those files must not include). Files and included headers
# are paths under src/; a platform header is matched by its name; the root is the headers of src/
# itself (Main.hpp).
RULES = [
    ("runtime -> engine/game/backend", _outside_backends,
     lambda inc, platform, root: platform or root or inc.startswith(("Engine/", "Game/", "Runtime/Backends/"))),
    ("runtime core -> app", _in("Runtime/Core"), lambda inc, platform, root: inc.startswith("Runtime/App/")),
    ("engine -> app/game/root", _in("Engine"),
     lambda inc, platform, root: root or inc.startswith(("Runtime/App/", "Game/"))),
    ("game -> root", _in("Game"), lambda inc, platform, root: root),
]


def included_path(src, including, name, quoted):
    """What `name` refers to, as a path under src/, and whether it is a platform header.

    A quoted include is looked for next to the including file first, then under src/, as the
    compiler does; one found in neither (and every angled one) is a header of the system."""
    if quoted:
        for base in (including.parent, src):
            candidate = (base / name).resolve()
            if candidate.is_file() and candidate.is_relative_to(src):
                return candidate.relative_to(src).as_posix(), False
    return name, bool(PLATFORM.match(name))


def includes(src):
    """Every include under src/: (file, line number, included path, platform header?)."""
    for path in sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            m = INCLUDE.match(line)
            if m:
                name, platform = included_path(src, path, m.group(2), m.group(1) == '"')
                yield path.relative_to(src).as_posix(), number, name, platform


def violations(src):
    """Every include that breaks a rule: (file, line, rule, included path)."""
    found = []
    for file, number, name, platform in includes(src):
        root = "/" not in name and (src / name).is_file()
        for rule, governs, forbids in RULES:
            if governs(file) and forbids(name, platform, root):
                found.append((file, number, rule, name))
    return found


def read_allowed(path):
    """The allow file's entries as (file, included path) pairs; a malformed line stops the run."""
    allowed = set()
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) != 2:
            raise ValueError(f"{path}:{number}: expected 'FILE INCLUDED', got '{line}'")
        allowed.add((parts[0], parts[1]))
    return allowed


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks that the includes under src/ keep the layers.")
    parser.add_argument("--src", required=True, type=Path, help="the source folder (src/)")
    parser.add_argument("--allow", type=Path, help="includes known to break a rule, one 'FILE INCLUDED' a line")
    args = parser.parse_args(argv)

    src = args.src.resolve()
    if not src.is_dir():
        print(f"layercheck: no source folder at {args.src}", file=sys.stderr)
        return 2
    try:
        allowed = read_allowed(args.allow) if args.allow else set()
    except (OSError, ValueError) as e:
        print(f"layercheck: {e}", file=sys.stderr)
        return 2

    broken, used = [], set()
    for file, number, rule, name in violations(src):
        if (file, name) in allowed:
            used.add((file, name))
        else:
            broken.append(f"src/{file}:{number}: breaks '{rule}': includes {name}")
    for file, name in sorted(allowed - used):
        print(f"layercheck: allowed '{file} {name}' breaks no rule any more; take it off the list")
    for line in broken:
        print(line)
    if broken:
        print(f"layercheck: {len(broken)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
