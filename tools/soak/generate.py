#!/usr/bin/env python3
"""Writes a random input script for a soak of the game (format: docs/input-script.md).

    tools/soak/generate.py --seed 3 --frames 5000 [-o FILE]

The same seed and frame count always give the same script, which ends with `quit` on the last
frame. Every device the game reads gets its share: keys held, released and tapped; mouse
motion, buttons, pointer position and wheel; a gamepad that comes and goes, with its buttons,
triggers and both sticks; and up to three fingers on the touch screen. Keys and buttons stay
held for a while, as a player holds them, so the game reaches states where several combine
(running while turning, jumping while acting, a pad and a finger at once).
"""
import argparse
import random
import sys

WIDTH, HEIGHT = 1280, 720  # the headless screen, pixels

# The keys the game binds come up far more often than the rest of the keyboard.
GAME_KEYS = ["W", "A", "S", "D", "LeftShift", "Space", "E", "F", "Q", "R", "Tab", "Escape",
             "Enter", "Up", "Down", "Left", "Right", "Digit1", "Digit2", "Digit3", "Digit4",
             "LeftCtrl", "I", "M"]
OTHER_KEYS = ["B", "C", "G", "H", "J", "K", "L", "N", "O", "P", "T", "U", "V", "X", "Y", "Z",
              "Digit0", "Digit5", "Digit9", "Keypad0", "Keypad5", "KeypadEnter", "KeypadPlus",
              "KeypadMinus", "Backspace", "CapsLock", "RightShift", "RightCtrl", "LeftAlt",
              "RightAlt", "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Minus",
              "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote",
              "Backquote", "Comma", "Period", "Slash", "F1", "F5", "F10", "F12"]
MOUSE_BUTTONS = ["Left", "Right", "Middle"]
PAD_KINDS = ["PlayStation", "Xbox", "Other"]
PAD_DIGITAL = ["South", "East", "West", "North", "Start", "Select", "LeftShoulder",
               "RightShoulder", "LeftStickPress", "RightStickPress", "DpadUp", "DpadDown",
               "DpadLeft", "DpadRight"]
PAD_ANALOGUE = ["LeftTrigger", "RightTrigger", "LeftStickUp", "LeftStickDown", "LeftStickLeft",
                "LeftStickRight"]
PAD_AXES = ["leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"]
MAX_FINGERS = 3


def num(v):
    return f"{v:.3f}".rstrip("0").rstrip(".") or "0"


class Player:
    """A random player: knows what it holds, so every step it writes is valid."""

    def __init__(self, rng):
        self.rng = rng
        self.keys = set()
        self.buttons = set()
        self.pad = False
        self.pad_held = set()
        self.fingers = {}
        self.next_finger = 1

    # Each action returns the lines it writes (none when it does not apply right now).

    def key(self):
        r = self.rng
        k = r.choice(GAME_KEYS) if r.random() < 0.8 else r.choice(OTHER_KEYS)
        return self.hold_or_tap("key", k, self.keys)

    def hold_or_tap(self, prefix, name, held):
        r = self.rng.random()
        if name in held:
            held.discard(name)
            return [f"{prefix} up {name}"]
        if r < 0.55:
            held.add(name)
            return [f"{prefix} down {name}"]
        return [f"{prefix} tap {name}"]

    def release_some_key(self):
        if not self.keys:
            return []
        k = self.rng.choice(sorted(self.keys))
        self.keys.discard(k)
        return [f"key up {k}"]

    def mouse_move(self):
        r = self.rng
        spread = 400 if r.random() < 0.05 else 40
        verb = "look" if r.random() < 0.3 else "mouse move"
        return [f"{verb} {num(r.uniform(-spread, spread))} {num(r.uniform(-spread, spread))}"]

    def mouse_pos(self):
        r = self.rng
        return [f"mouse pos {num(r.uniform(0, WIDTH))} {num(r.uniform(0, HEIGHT))}"]

    def mouse_button(self):
        return self.hold_or_tap("mouse", self.rng.choice(MOUSE_BUTTONS), self.buttons)

    def wheel(self):
        return [f"wheel {self.rng.choice([-3, -1, -1, 1, 1, 2, 5])}"]

    def pad_plug(self):
        r = self.rng
        if self.pad and r.random() < 0.7:
            self.pad = False
            self.pad_held.clear()
            return ["pad disconnect"]
        self.pad = True  # a second connect adds a pad; later steps drive the newest
        self.pad_held.clear()
        return [f"pad connect {r.choice(PAD_KINDS)}"]

    def pad_button(self):
        if not self.pad:
            return []
        r = self.rng
        if r.random() < 0.25:
            b = r.choice(PAD_ANALOGUE)  # held through its axis; cannot be tapped
            if b in self.pad_held:
                self.pad_held.discard(b)
                return [f"pad up {b}"]
            self.pad_held.add(b)
            return [f"pad down {b}"]
        return self.hold_or_tap("pad", r.choice(PAD_DIGITAL), self.pad_held)

    def pad_axis(self):
        if not self.pad:
            return []
        r = self.rng
        axis = r.choice(PAD_AXES)
        lo = 0 if "Trigger" in axis else -1
        value = r.choice([lo, 1, 0]) if r.random() < 0.3 else r.uniform(lo, 1)
        return [f"pad axis {axis} {num(value)}"]

    def stick(self):
        if not self.pad:
            return []
        r = self.rng
        side = r.choice(["left", "right"])
        if r.random() < 0.2:
            x, y = r.choice([(0, 0), (1, 0), (0, 1), (-1, 0), (0, -1), (0.707, 0.707)])
        else:
            x, y = r.uniform(-1, 1), r.uniform(-1, 1)
        return [f"stick {side} {num(x)} {num(y)}"]

    def touch(self):
        r = self.rng
        if self.fingers and (len(self.fingers) >= MAX_FINGERS or r.random() < 0.6):
            finger = r.choice(sorted(self.fingers))
            if r.random() < 0.3:
                del self.fingers[finger]
                return [f"touch up {finger}"]
            x, y = self.fingers[finger]
            x = min(max(x + r.uniform(-80, 80), 0), WIDTH)
            y = min(max(y + r.uniform(-80, 80), 0), HEIGHT)
            self.fingers[finger] = (x, y)
            return [f"touch move {finger} {num(x)} {num(y)}"]
        finger = self.next_finger
        self.next_finger += 1
        self.fingers[finger] = (r.uniform(0, WIDTH), r.uniform(0, HEIGHT))
        return [f"touch down {finger} {num(self.fingers[finger][0])} {num(self.fingers[finger][1])}"]


# How often each action comes up, relative to the others.
ACTIONS = [
    (Player.key, 30),
    (Player.release_some_key, 10),
    (Player.mouse_move, 25),
    (Player.mouse_pos, 4),
    (Player.mouse_button, 8),
    (Player.wheel, 3),
    (Player.pad_plug, 1),
    (Player.pad_button, 10),
    (Player.pad_axis, 5),
    (Player.stick, 10),
    (Player.touch, 8),
]


def generate(seed, frames):
    rng = random.Random(seed)
    player = Player(rng)
    actions, weights = zip(*ACTIONS)
    lines = [f"# soak: seed {seed}, {frames} frames (tools/soak/generate.py)"]
    frame = 0
    while frame < frames - 1:
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            lines += rng.choices(actions, weights)[0](player)
        wait = rng.randint(1, 8) if rng.random() < 0.85 else rng.randint(9, 90)
        wait = min(wait, frames - 1 - frame)
        lines.append(f"wait {wait}")
        frame += wait
    lines.append("quit")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--frames", type=int, required=True, help="frames until the script quits")
    ap.add_argument("-o", "--output", help="file to write (default: standard output)")
    args = ap.parse_args()
    if args.frames < 2:
        ap.error("--frames must be at least 2")
    text = generate(args.seed, args.frames)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
