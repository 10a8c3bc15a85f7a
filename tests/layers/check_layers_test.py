#!/usr/bin/env python3
"""The layer check of the build (scripts/check_layers.py) on a tiny source tree of its own."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

# A tree with core at the bottom, data above it and render above both.
TREE = {
    "engine/core/object.h": "#pragma once\n",
    "engine/data/json.h": "#pragma once\n",
    "engine/render/camera.h": "#pragma once\n",
    "engine/modules.h": "#pragma once\n",
    "game/state/save_data.h": "#pragma once\n",
}


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        for path, text in TREE.items():
            self.write(path, text)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        return full

    def check(self, module, allowed, path, text):
        source = self.write(path, text)
        stamp = os.path.join(self.root, "out", module + ".stamp")
        run = subprocess.run([sys.executable, SCRIPT, "--root", self.root, "--module", module,
                              "--allowed", allowed, "--stamp", stamp, source],
                             capture_output=True, text=True)
        return run.returncode, run.stderr, os.path.exists(stamp)

    def test_includes_within_the_rule_pass_and_write_the_stamp(self):
        cases = [
            ("own module", "core", "", "engine/core/a.cpp", '#include "engine/core/object.h"\n'),
            ("a module below", "data", "core", "engine/data/a.cpp", '#include "engine/core/object.h"\n'),
            ("beside the file", "data", "core", "engine/data/b.cpp", '#include "json.h"\n'),
            ("a library", "core", "", "engine/core/b.cpp", "#include <glm/glm.hpp>\n#include <vector>\n"),
            ("several uses", "render", "core;data", "engine/render/a.cpp",
             '#include "engine/core/object.h"\n  #  include "engine/data/json.h"\n'),
            ("the top uses all", "modules", "core,data,render", "engine/modules.cpp",
             '#include "engine/modules.h"\n#include "engine/render/camera.h"\n'),
        ]
        for name, module, allowed, path, text in cases:
            with self.subTest(name):
                code, err, stamped = self.check(module, allowed, path, text)
                self.assertEqual(code, 0, err)
                self.assertTrue(stamped)

    def test_includes_against_the_rule_fail_naming_file_line_and_rule(self):
        cases = [
            ("core reaches up", "core", "", "engine/core/c.cpp",
             '#include "engine/core/object.h"\n#include "engine/data/json.h"\n',
             "engine/core/c.cpp:2: includes engine/data/json.h: engine/core may use no other module"),
            ("a module not named", "data", "core", "engine/data/c.h",
             '#pragma once\n#include "engine/render/camera.h"\n',
             "engine/data/c.h:2: includes engine/render/camera.h: engine/data may use only core"),
            ("a relative way up", "core", "", "engine/core/d.cpp", '#include "../data/json.h"\n',
             "engine/core/d.cpp:1: includes engine/data/json.h"),
            ("the wiring from below", "render", "core,data", "engine/render/b.cpp",
             '#include "engine/modules.h"\n', "engine/render/b.cpp:1: includes engine/modules.h"),
            ("the game", "render", "core,data", "engine/render/c.cpp",
             '#include "game/state/save_data.h"\n', "the engine never includes the game"),
        ]
        for name, module, allowed, path, text, message in cases:
            with self.subTest(name):
                code, err, stamped = self.check(module, allowed, path, text)
                self.assertNotEqual(code, 0)
                self.assertIn(message, err)
                self.assertFalse(stamped)

    def test_a_fault_removes_the_stamp_of_an_earlier_good_run(self):
        code, _, stamped = self.check("core", "", "engine/core/e.cpp", '#include "engine/core/object.h"\n')
        self.assertEqual((code, stamped), (0, True))
        code, _, stamped = self.check("core", "", "engine/core/e.cpp", '#include "engine/data/json.h"\n')
        self.assertNotEqual(code, 0)
        self.assertFalse(stamped, "a stale stamp would let the next build pass without checking")


if __name__ == "__main__":
    unittest.main()
