#!/usr/bin/env python3
"""Fails the build when an engine module includes a module it may not use.

The engine stands in layers, one CMake library per folder under engine/ (engine/CMakeLists.txt
declares each module with the modules it may use). The linker only catches a call that goes the
wrong way; this catches the include that would make one possible, at build time, naming the file,
the line and the rule. The game (game/) is never included from engine/.

    check_layers.py --root SRC --module NAME --allowed "core;data" --stamp FILE [FILE...]

Every FILE (a source or header of the module) is read for #include lines; an include is resolved
as the compiler would find it (from the source root, or beside the including file) and judged by
the folder it lands in. The stamp is written only when every include keeps the rule.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def module_of(path_from_root):
    """The engine module a path under the source root belongs to, 'game' for the game, or None."""
    parts = path_from_root.replace(os.sep, "/").split("/")
    if parts[0] == "game":
        return "game"
    if parts[0] != "engine" or len(parts) < 2:
        return None
    if len(parts) == 2:  # engine/modules.h and its kind: the wiring at the top
        return "modules"
    return parts[1]


def resolve(root, including_file, target):
    """The include's path from the source root, or None when it is outside our tree (a library)."""
    if target.startswith(("engine/", "game/")):
        return os.path.normpath(target)
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    rel = os.path.relpath(beside, root)
    if not rel.startswith("..") and os.path.exists(beside):
        return rel
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--allowed", default="", help="modules this one may use, ';' or ',' separated")
    ap.add_argument("--stamp", required=True)
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()

    root = os.path.abspath(args.root)
    allowed = {m for m in re.split(r"[;,]", args.allowed) if m}
    allowed.add(args.module)
    others = sorted(allowed - {args.module})
    described = ("only " + ", ".join(others)) if others else "no other module"

    faults = []
    for f in args.files:
        path = os.path.abspath(f)
        shown = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8", errors="replace") as src:
                lines = src.readlines()
        except OSError as e:
            faults.append(f"{shown}: cannot read: {e.strerror}")
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(root, path, m.group(1))
            if target is None:
                continue
            used = module_of(target)
            if used is None or used in allowed:
                continue
            if used == "game":
                rule = "the engine never includes the game"
            else:
                rule = f"engine/{args.module} may use {described}"
            faults.append(f"{shown}:{number}: includes {target}: {rule}")

    if faults:
        for fault in faults:
            print(f"layers: {fault}", file=sys.stderr)
        print("layers: each module's uses are declared once, in engine/CMakeLists.txt "
              "(shamble_engine_module); the README's Layout gives the order", file=sys.stderr)
        if os.path.exists(args.stamp):
            os.remove(args.stamp)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.stamp)), exist_ok=True)
    with open(args.stamp, "w") as stamp:
        stamp.write(f"{args.module}: {len(args.files)} files keep the layers\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
