#!/usr/bin/env python3
"""Runs the game headless on a random input script and judges the run.

    tools/soak/soak.py --exe build/asan/ulbrenteza --seed 3 --frames 5000
    tools/soak/soak.py --exe build/asan/ulbrenteza --script tests/soak/seed-3.txt

The script comes from generate.py (or --script, for a kept regression script). The game runs
the main scene with --headless, a fixed dt and the same seed for its own random source. The run
passes when the game exits 0 and its output holds no sanitizer report and no error-level log
line. A failing generated script is kept (--keep, default the current folder) so it can be
committed under tests/soak/ as a regression script.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import generate  # noqa: E402

FIXED_DT = "0.0166666667"
# Lines that fail the run: the engine log's error level, and every sanitizer's report.
FAULT = re.compile(r"^\[error\] |ERROR: (Address|Leak)Sanitizer|runtime error:|"
                   r"UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL")
TAIL = 120  # lines of output shown when a run fails


def judge(code, lines):
    """The reasons a run failed; empty when it passed."""
    why = [f"exit code {code}"] if code != 0 else []
    faults = [l for l in lines if FAULT.search(l)]
    if faults:
        why.append(f"{len(faults)} fault line(s), first: {faults[0]}")
    return why


def run(exe, script, seed, frames, data_dir):
    # The script quits on its last frame; --frames is only the backstop.
    cmd = [exe, "--headless", "--fixed-dt", FIXED_DT, "--seed", str(seed), "--data-dir",
           data_dir, "--input-script", script]
    if frames:
        cmd += ["--frames", str(frames + 1)]
    started = time.monotonic()
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL)
    elapsed = time.monotonic() - started
    lines = proc.stdout.decode("utf-8", "replace").splitlines()
    return proc.returncode, lines, elapsed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--exe", required=True, help="the game executable")
    ap.add_argument("--seed", type=int, default=1, help="seeds the script and the game")
    ap.add_argument("--frames", type=int, help="frames to generate (default 5000); with "
                    "--script, a cap in case the script never quits")
    ap.add_argument("--script", help="run this script instead of a generated one")
    ap.add_argument("--keep", default=".", help="folder for the script of a failing run")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="ulb_soak_") as tmp:
        script = args.script
        if not script:
            args.frames = args.frames or 5000
            script = os.path.join(tmp, f"seed-{args.seed}.txt")
            with open(script, "w") as f:
                f.write(generate.generate(args.seed, args.frames))
        code, lines, elapsed = run(args.exe, script, args.seed, args.frames,
                                   os.path.join(tmp, "data"))
        why = judge(code, lines)
        what = args.script or f"seed {args.seed}"
        if not why:
            frames = f"{args.frames} frames " if not args.script else ""
            print(f"soak {what}: {frames}clean in {elapsed:.1f} s")
            return 0
        print("\n".join(lines[-TAIL:]))
        print(f"soak {what} FAILED after {elapsed:.1f} s: " + "; ".join(why))
        if not args.script:
            os.makedirs(args.keep, exist_ok=True)
            kept = os.path.join(args.keep, os.path.basename(script))
            shutil.copyfile(script, kept)
            print(f"script kept as {os.path.abspath(kept)}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
