"""The layer checker on small source trees made for each case: what it reports, what it lets
through, and what an allow list does."""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import layercheck  # noqa: E402


def tree(root, files):
    """Writes `files` ({path under src: text}) under root/src and returns that folder."""
    src = Path(root) / "src"
    for name, text in files.items():
        (src / name).parent.mkdir(parents=True, exist_ok=True)
        (src / name).write_text(text)
    return src


# Headers every case may include: one of each layer.
LAYERS = {
    "Main.hpp": "", "Heart.hpp": "",
    "Game/Boat.hpp": "", "Engine/Camera.hpp": "",
    "Runtime/App/App.hpp": "", "Runtime/Display/Stage.hpp": "",
    "Runtime/Backends/Cairo/Canvas.hpp": "",
}


class Rules(unittest.TestCase):
    # (file, its include line, the rule it breaks or None)
    CASES = [
        ("Runtime/Display/Sprite.cpp", '#include "Runtime/Backends/Cairo/Canvas.hpp"', "runtime -> engine/game/backend"),
        ("Runtime/Render/Blit.cpp", "#include <cairo.h>", "runtime -> engine/game/backend"),
        ("Runtime/Audio/Out.cpp", "#include <SDL2/SDL_audio.h>", "runtime -> engine/game/backend"),
        ("Runtime/Time/Clock.cpp", "  #  include <emscripten/emscripten.h>", "runtime -> engine/game/backend"),
        ("Runtime/App/App.cpp", '#include "Engine/Camera.hpp"', "runtime -> engine/game/backend"),
        ("Runtime/Core/Log.cpp", '#include "Runtime/App/App.hpp"', "runtime core -> app"),
        ("Engine/Sound.cpp", '#include "Runtime/App/App.hpp"', "engine -> app/game/root"),
        ("Engine/Tools/Keys.cpp", '#include "Game/Boat.hpp"', "engine -> app/game/root"),
        ("Engine/Tools/Keys.cpp", '#include "../../Heart.hpp"', "engine -> app/game/root"),
        ("Game/UI/Menu.cpp", '#include "Main.hpp"', "game -> root"),
        ("Game/UI/Menu.cpp", '#include "../../Main.hpp"', "game -> root"),
        # What each layer may use.
        ("Runtime/Backends/Cairo/Canvas.cpp", "#include <cairo.h>", None),
        ("Runtime/Backends/Desktop/Window.cpp", '#include "Runtime/App/App.hpp"', None),
        ("Runtime/App/App.cpp", '#include "Runtime/Display/Stage.hpp"', None),
        ("Engine/Sound.cpp", '#include "Runtime/Display/Stage.hpp"', None),
        ("Game/Boat.cpp", '#include "Engine/Camera.hpp"', None),
        ("Game/Bot/Bot.cpp", '#include "Runtime/App/App.hpp"', None),
        ("Main.cpp", '#include "Game/Boat.hpp"', None),
        ("Runtime/Core/Log.cpp", "// #include \"Runtime/App/App.hpp\"", None),
    ]

    def test_each_include_is_judged_by_the_rule_of_its_layer(self):
        for file, line, rule in self.CASES:
            with self.subTest(file=file, include=line), tempfile.TemporaryDirectory() as root:
                src = tree(root, {**LAYERS, file: f"// first line\n{line}\n"})
                found = [v[:3] for v in layercheck.violations(src.resolve())]
                self.assertEqual(found, [(file, 2, rule)] if rule else [])


class Run(unittest.TestCase):
    def run_checker(self, files, allowed=None):
        with tempfile.TemporaryDirectory() as root:
            src = tree(root, {**LAYERS, **files})
            args = ["--src", str(src)]
            if allowed is not None:
                (Path(root) / "allowed.txt").write_text(allowed)
                args += ["--allow", str(Path(root) / "allowed.txt")]
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = layercheck.main(args)
            return status, out.getvalue(), err.getvalue()

    def test_a_broken_layer_is_reported_with_its_file_line_and_rule(self):
        status, out, _ = self.run_checker({"Engine/Sound.cpp": '#include <vector>\n#include "Runtime/App/App.hpp"\n'})
        self.assertEqual(status, 1)
        self.assertEqual(out, "src/Engine/Sound.cpp:2: breaks 'engine -> app/game/root': includes Runtime/App/App.hpp\n")

    def test_an_allowed_include_passes_and_a_stale_entry_is_mentioned(self):
        status, out, _ = self.run_checker(
            {"Game/UI/Menu.cpp": '#include "Main.hpp"\n'},
            "# being worked away\nGame/UI/Menu.cpp Main.hpp\nGame/Gone.cpp Main.hpp  # already fixed\n")
        self.assertEqual(status, 0)
        self.assertIn("allowed 'Game/Gone.cpp Main.hpp' breaks no rule any more", out)
        self.assertNotIn("Menu.cpp", out)

    def test_an_allowed_include_does_not_cover_another_of_the_same_file(self):
        status, out, _ = self.run_checker({"Game/UI/Menu.cpp": '#include "Main.hpp"\n#include "Heart.hpp"\n'},
                                          "Game/UI/Menu.cpp Main.hpp\n")
        self.assertEqual(status, 1)
        self.assertEqual(out, "src/Game/UI/Menu.cpp:2: breaks 'game -> root': includes Heart.hpp\n")

    def test_bad_input_names_what_and_where(self):
        status, _, err = self.run_checker({}, "Game/UI/Menu.cpp\n")
        self.assertEqual(status, 2)
        self.assertIn("allowed.txt:1: expected 'FILE INCLUDED', got 'Game/UI/Menu.cpp'", err)
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            self.assertEqual(layercheck.main(["--src", "/no/such/src"]), 2)
        self.assertIn("no source folder at /no/such/src", err.getvalue())


if __name__ == "__main__":
    unittest.main()
