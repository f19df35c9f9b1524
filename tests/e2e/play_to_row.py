#!/usr/bin/env python3
"""Plays the game in an X window until a row is removed.

    play_to_row.py WINDOW PROBE [--timeout S] [--columns N] [--rows N]
                   [--key-to-window] [--verbose] [--last-shot PATH]

WINDOW is the window's id as xdotool gives it, PROBE the xwd_probe program;
keys go to the focus (give the window the focus first) or, with
--key-to-window, to the window itself.
The well is found in each window dump as its largest black area, so a title
bar or border around the client area does not matter. For each piece the
player reads the well's cells, tries every turn and column on the read
cells, turns, shifts and drops the piece, and reads the well again. Every
key is pressed once its effect before has shown: keys may arrive late.

Exits 0 as soon as a row has been removed (the score text changed, or the
filled cells dropped by most of a row), 1 on timeout or when the window
cannot be read.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The score text, relative to the well's top-left corner, as the window's
# client area puts it below the well.
SCORE_TEXT = (4, 516, 183, 29)
KEY_WAIT = 1.5  # seconds for a key's effect to show before it counts as lost
POLL = 0.05


class Failure(Exception):
    pass


class OutOfTime(Exception):
    pass


class RowRemoved(Exception):
    pass


# --- the placement, on a grid of rows of booleans ---------------------------


def normalized(cells):
    top = min(r for r, _ in cells)
    left = min(c for _, c in cells)
    return frozenset((r - top, c - left) for r, c in cells)


def turns(shape):
    """The shape's distinct turns, each as the game's turn key makes it from
    the one before (clockwise: row r, column c go to row c, column -r)."""
    result = [shape]
    for _ in range(3):
        shape = normalized({(c, -r) for r, c in shape})
        if shape not in result:
            result.append(shape)
    return result


def fits(filled, shape, top, left, rows, columns):
    return all(0 <= left + c < columns and top + r < rows and (top + r < 0 or not filled[top + r][left + c])
               for r, c in shape)


def land(filled, shape, top, left, rows, columns):
    """The top row where the shape, moved straight down from top, stops;
    None when it does not fit at top."""
    if not fits(filled, shape, top, left, rows, columns):
        return None
    while fits(filled, shape, top + 1, left, rows, columns):
        top += 1
    return top


def rating(filled, shape, top, left, rows, columns):
    """How good the well is with the shape settled there: rows removed count
    most, then holes (empty cells under filled ones), height and unevenness."""
    grid = [row[:] for row in filled]
    for r, c in shape:
        if top + r >= 0:
            grid[top + r][left + c] = True
    kept = [row for row in grid if not all(row)]
    removed = rows - len(kept)
    grid = [[False] * columns for _ in range(removed)] + kept
    heights, holes = [], 0
    for c in range(columns):
        column = [grid[r][c] for r in range(rows)]
        first = column.index(True) if True in column else rows
        heights.append(rows - first)
        holes += column[first:].count(False)
    bumps = sum(abs(a - b) for a, b in zip(heights, heights[1:]))
    landing = rows - top
    return 100 * removed - 20 * holes - 1.0 * sum(heights) / columns * 4 - 0.5 * bumps - 0.5 * landing


def best_place(filled, piece, shapes, rows, columns):
    """(shape, left) of the best landing for the piece's cells among the
    given shapes, moved down from the piece's top row; None if none fits."""
    top = min(r for r, _ in piece)
    best = None
    for shape in shapes:
        width = max(c for _, c in shape) + 1
        for left in range(columns - width + 1):
            landed = land(filled, shape, top, left, rows, columns)
            if landed is None:
                continue
            value = rating(filled, shape, landed, left, rows, columns)
            if best is None or value > best[0]:
                best = (value, shape, left)
    return best and best[1:]


# --- the window --------------------------------------------------------------


class Well:
    def __init__(self, window, probe, columns, rows, work, key_to_window):
        self.window, self.probe, self.columns, self.rows = window, probe, columns, rows
        self.work, self.key_to_window = work, key_to_window
        self.shot = os.path.join(work, "shot.xwd")
        self.first = os.path.join(work, "first.xwd")
        self.origin = None
        self.cell = None

    def run(self, *args):
        try:
            done = subprocess.run(args, capture_output=True, text=True, check=False)
        except OSError as error:
            raise Failure(f"cannot run {args[0]}: {error}") from error
        if done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout

    def dump(self, path=None):
        try:
            with open(path or self.shot, "wb") as out:
                status = subprocess.run(["xwd", "-id", self.window, "-silent"], stdout=out, check=False).returncode
        except OSError as error:
            raise Failure(f"cannot dump window {self.window}: {error}") from error
        if status != 0:
            raise Failure(f"xwd cannot dump window {self.window}")

    def find(self, deadline):
        """Finds the well in the dump: the largest black area, as many pixels
        wide and high as whole cells make. The dump is kept to compare the
        score text with once that shows."""
        found = "none"
        while time.monotonic() < deadline:
            self.dump(self.first)
            found = self.run(self.probe, "well", self.first).strip()
            if found != "none":
                x, y, width, height = map(int, found.split())
                cell = width // self.columns
                if cell > 0 and width == cell * self.columns and height == cell * self.rows:
                    self.origin, self.cell = (x, y), cell
                    if int(self.run(self.probe, "count", self.first, *self.score_area(), "00FF00", "96")) > 0:
                        return
            time.sleep(0.2)
        raise Failure(f"no well of {self.columns} x {self.rows} cells with a score text below it in the window "
                      f"(largest black area: {found})")

    def read(self):
        """The colour of each cell, a list of rows."""
        self.dump()
        text = self.run(self.probe, "cells", self.shot, *map(str, self.origin), str(self.columns), str(self.rows),
                        str(self.cell))
        grid = [[int(colour, 16) for colour in line.split()] for line in text.splitlines()]
        if len(grid) != self.rows or any(len(row) != self.columns for row in grid):
            raise Failure(f"the probe read no grid of {self.columns} x {self.rows} cells")
        return grid

    def score_area(self):
        x, y, width, height = SCORE_TEXT
        return map(str, (self.origin[0] + x, self.origin[1] + y, width, height))

    def score_changed(self):
        return int(self.run(self.probe, "diff", self.first, self.shot, *self.score_area())) > 0

    def key(self, name):
        target = ["--window", self.window] if self.key_to_window else []
        self.run("xdotool", "key", *target, name)


def split(grid):
    """(piece, settled): the falling piece's cells, those of the topmost
    cell's colour joined to it, and the other filled cells."""
    filled = {(r, c) for r, row in enumerate(grid) for c, colour in enumerate(row) if colour != 0}
    if not filled:
        return set(), filled
    start = min(filled)
    colour = grid[start[0]][start[1]]
    piece, todo = {start}, [start]
    while todo:
        r, c = todo.pop()
        for near in ((r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)):
            if near in filled and near not in piece and grid[near[0]][near[1]] == colour:
                piece.add(near)
                todo.append(near)
    return piece, filled - piece


class Player:
    def __init__(self, well, deadline, verbose):
        self.well, self.deadline, self.verbose = well, deadline, verbose
        self.pieces = 0
        self.count = None  # filled cells at the last read
        self.expected = None  # the settled cells the last drop should leave

    def read(self):
        """(piece, settled) of a new read; ends the game's part of the work
        when the filled cells dropped by most of a row."""
        if time.monotonic() > self.deadline:
            raise OutOfTime
        grid = self.well.read()
        piece, settled = split(grid)
        count = len(piece) + len(settled)
        if self.count is not None and count <= self.count - self.well.columns // 2:
            raise RowRemoved(f"the filled cells went from {self.count} to {count}")
        self.count = count
        return piece, settled

    def whole_piece(self):
        """Waits for a piece that lies wholly inside the well (no cell in the
        top row, where more of it may hide above the edge); Home brings it
        down while the settled cells lie well below it."""
        homed = False
        while True:
            piece, settled = self.read()
            if piece and min(r for r, _ in piece) >= 1 and self.apart(piece, settled):
                if self.verbose and self.expected is not None and settled != self.expected:
                    print("  settled otherwise than expected: missing", sorted(self.expected - settled), "extra",
                          sorted(settled - self.expected), file=sys.stderr)
                return piece, settled
            if piece and not homed:
                bottom = max(r for r, _ in piece)
                if min((r for r, _ in settled), default=self.well.rows) > bottom + 6:
                    self.well.key("Home")
                    homed = True
            time.sleep(POLL)

    def apart(self, piece, settled):
        """Whether the cells can be a falling piece: no more than a piece's
        5 x 5 cells, with an empty row between them and all settled cells (a
        settled piece touches the cells under it, and the next piece may show
        a moment after the last one settled)."""
        rows = {r for r, _ in piece}
        columns = {c for _, c in piece}
        below = min((r for r, _ in settled), default=self.well.rows)
        return max(rows) - min(rows) < 5 and max(columns) - min(columns) < 5 and below - max(rows) >= 2

    def board(self, settled):
        filled = [[False] * self.well.columns for _ in range(self.well.rows)]
        for r, c in settled:
            filled[r][c] = True
        return filled

    def wait_for(self, settled, done):
        """Reads until done(piece) or the settled cells change (the piece
        landed); returns the last read, or None when the key seems lost."""
        until = time.monotonic() + KEY_WAIT
        while time.monotonic() < until:
            piece, now = self.read()
            if now != settled or done(piece):
                return piece, now
            time.sleep(POLL)
        return None

    def place(self):
        piece, settled = self.whole_piece()
        self.pieces += 1
        self.expected = None
        filled = self.board(settled)
        rows, columns = self.well.rows, self.well.columns
        here = (normalized(piece), min(c for _, c in piece))
        shape, left = best_place(filled, piece, turns(normalized(piece)), rows, columns) or here
        # Turns first, then shifts: each key once the one before has shown.
        for _ in range(6):
            if normalized(piece) == shape:
                break
            self.well.key("Up")
            read = self.wait_for(settled, lambda p, old=normalized(piece): p and normalized(p) != old)
            piece, now = read or self.read()
            if now != settled or not piece:
                return
        if normalized(piece) != shape:
            # The turn is blocked: the best place for the shape as it is.
            here = (normalized(piece), min(c for _, c in piece))
            shape, left = best_place(filled, piece, [normalized(piece)], rows, columns) or here
        lost = 0
        while lost < 3:
            at = min(c for _, c in piece)
            if at == left:
                break
            self.well.key("Left" if left < at else "Right")
            read = self.wait_for(settled, lambda p, old=at: p and min(c for _, c in p) != old)
            # Late, or blocked: a few times over, the piece drops where it is.
            lost = 0 if read else lost + 1
            piece, now = read or self.read()
            if now != settled or not piece:
                return
        self.well.key("Down")
        while self.wait_for(settled, lambda p: False) is None:
            # A drop seems lost; another one at most drops the next piece too.
            self.well.key("Down")
        if self.verbose:
            at = min(c for _, c in piece)
            landed = land(filled, normalized(piece), min(r for r, _ in piece), at, rows, columns)
            self.expected = settled | {(landed + r, at + c) for r, c in normalized(piece)}
            print(f"piece {self.pieces}: {sorted(shape)} to column {left}, dropped {sorted(normalized(piece))} "
                  f"at column {at} row {min(r for r, _ in piece)}", file=sys.stderr)

    def play(self):
        while True:
            self.place()
            if self.well.score_changed():
                raise RowRemoved("the score text changed")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("window")
    parser.add_argument("probe")
    parser.add_argument("--timeout", type=float, default=150, help="seconds until it gives up (default 150)")
    parser.add_argument("--columns", type=int, default=24)
    parser.add_argument("--rows", type=int, default=32)
    parser.add_argument("--key-to-window", action="store_true",
                        help="send the keys to the window (xdotool key --window) rather than to the focus")
    parser.add_argument("--verbose", action="store_true", help="tell each piece's place on standard error")
    parser.add_argument("--last-shot", help="where to keep the last window dump when no row was removed")
    args = parser.parse_args()
    start = time.monotonic()
    deadline = start + args.timeout
    with tempfile.TemporaryDirectory(prefix="plumo-play-") as work:
        well = Well(args.window, args.probe, args.columns, args.rows, work, args.key_to_window)
        player = Player(well, deadline, args.verbose)
        try:
            well.find(deadline)
            player.play()
        except RowRemoved as removed:
            print(f"play_to_row: a row was removed ({removed}) after {player.pieces} pieces, "
                  f"{time.monotonic() - start:.1f} s")
            return 0
        except (OutOfTime, Failure) as error:
            message = str(error) or f"no row removed within {args.timeout:g} s"
            print(f"play_to_row: {message} ({player.pieces} pieces placed)", file=sys.stderr)
            if args.last_shot and os.path.exists(well.shot):
                shutil.copyfile(well.shot, args.last_shot)
            return 1


if __name__ == "__main__":
    sys.exit(main())
