#!/usr/bin/env python3
"""What fails a soak run: soak.judge on the lines a run can print."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True

import soak  # noqa: E402

CASES = [
    # (exit code, output, fails)
    (0, ["render: headless", "[warning] scripted input: no pad 1000"], False),
    (0, ["[error] SendMessage Interaction has no receiver! (object 'Box')"], True),
    (1, ["seed-1.txt:604: unknown key 'X'"], True),
    (0, ["==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020"], True),
    (23, ["==1==ERROR: LeakSanitizer: detected memory leaks"], True),
    (0, ["engine/core/object.cpp:31:12: runtime error: signed integer overflow"], True),
    (0, ["SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior object.cpp:31:12"], True),
    (0, ["AddressSanitizer:DEADLYSIGNAL"], True),
    (-11, [], True),  # killed by a signal
    (0, ["the word [error] inside a line is not the log's level"], False),
]


class Judge(unittest.TestCase):
    def test_cases(self):
        for code, lines, fails in CASES:
            with self.subTest(code=code, lines=lines):
                self.assertEqual(bool(soak.judge(code, lines)), fails)


if __name__ == "__main__":
    unittest.main()
