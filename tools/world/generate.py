#!/usr/bin/env python3
"""Generates the greybox world: scenes/world/*.json and scenes/templates/world/*.json.

    tools/world/generate.py            write the files
    tools/world/generate.py --check    exit 1 when the committed files differ from a fresh run
    tools/world/generate.py --preview out.png [--area x0 z0 size]
                                       also draw a top-down sketch of ground and shells

The layout lives in tools/world/worldgen/layout.py and the areas in worldgen/areas/; edit
those, never the generated JSON.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ folders in the tree

from worldgen import world  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--preview", metavar="PNG", help="draw a top-down sketch")
    ap.add_argument("--area", nargs=3, type=float, metavar=("X0", "Z0", "SIZE"),
                    default=(0, 0, 2000), help="part of the map the sketch shows")
    ap.add_argument("--pixels", type=int, default=1000)
    args = ap.parse_args()

    files, field = world.generate()
    if args.preview:
        world.preview(field, files, args.preview, *args.area, args.pixels)
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for folder in world.GENERATED_DIRS:
        base = os.path.join(ROOT, folder)
        for dirpath, _, names in os.walk(base):
            for name in names:
                rel = os.path.relpath(os.path.join(dirpath, name), ROOT)
                if rel.endswith(".json") and rel not in files:
                    stale.append(rel + " (not generated any more)")
                    if not args.check:
                        os.remove(os.path.join(ROOT, rel))
    if args.check:
        if stale:
            print("The generated world is stale; run tools/world/generate.py:")
            for rel in stale:
                print("  " + rel)
            return 1
        print("The generated world is up to date (%d files)." % len(files))
        return 0
    print("%d files written, %d unchanged." % (len(stale), len(files) - len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
