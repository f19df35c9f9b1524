#!/usr/bin/python3
"""Plays the game by ear until a row is removed: every key is decided from
what the screen reader spoke, never from the screen or the program.

  place_by_ear.py LOG PIECE ROWS MAX_PIECES

LOG is Orca's debug log (orca_speech.py reads it). PIECE is a regular
expression for the new-piece announcement whose first group is the piece's
column; ROWS one for the removed rows' announcement. Numbers are all that is
read of the other lines, so the language does not matter: a move says the
column ("Column 3.", "Blocked, column 1."), L where the piece would land
("Lands in columns 2 to 4, rows 1 to 2 from the bottom. Fills 1 row."), H
the heights ("Heights of columns 1 to 4: 0, 2, 1, 0.").

For each piece: every column it can reach, with L and H at each; then the
place that fills most rows, else the one that leaves least room under the
piece, then the lowest, then the leftmost; moved there with Left and Right
until the column said is the one chosen, and dropped with Down. Prints each
decision; exits 0 once the rows are announced, 1 after MAX_PIECES pieces or
when the reader falls silent.
"""

import re
import subprocess
import sys
import time

import orca_speech

SPEECH_TIMEOUT = 5


class Reader:
    def __init__(self, log):
        self.log = log

    def mark(self):
        return len(orca_speech.spoken(self.log))

    def notification(self, pattern, mark):
        """The text of the first notification after the mark that the
        pattern matches (searched)."""
        deadline = time.monotonic() + SPEECH_TIMEOUT
        while True:
            lines = orca_speech.spoken(self.log)[mark:]
            for line in lines:
                if line.startswith("notification ") and re.search(pattern, line[len("notification "):]):
                    return line[len("notification "):]
            if time.monotonic() > deadline:
                raise SystemExit("nothing matching %r was spoken; spoken: %s" % (pattern, lines))
            time.sleep(0.05)

    def press(self, key, pattern=""):
        """Presses the key and returns the notification it brought."""
        mark = self.mark()
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        return self.notification(pattern, mark)


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def landing(line):
    """(first column, last column, lowest row, highest row, rows filled)."""
    where, rest = line.split(", ", 1)
    rows, fills = rest.split(". ", 1)
    columns, rows, fills = numbers(where), numbers(rows), numbers(fills)
    return columns[0], columns[-1], rows[0], rows[-1], fills[0] if fills else 0


def heights(line):
    """The heights said, by column."""
    columns, values = line.split(": ", 1)
    first = numbers(columns)[0]
    return {first + i: h for i, h in enumerate(numbers(values))}


def column_after(reader, key):
    # A move says its column last: "Column 3." or "Blocked, column 3."
    return numbers(reader.press(key, r"\d+\.$"))[-1]


def main(log, piece, rows, max_pieces):
    reader = Reader(log)
    said = [line for line in orca_speech.spoken(log) if re.search(piece, line)]
    if not said:
        raise SystemExit("no new piece was announced")
    column = int(re.search(piece, said[-1]).group(1))
    for count in range(1, max_pieces + 1):
        # Every reachable column, leftmost first, with where the piece lands there.
        places = {}

        def probe():
            places[column] = (landing(reader.press("l", r"\d.*\. \S.*\.$")),
                              heights(reader.press("h", r": \d+(, \d+)*\.$")))

        probe()
        # To the leftmost column, then along to the rightmost.
        for key in ("Left", "Right"):
            while (moved := column_after(reader, key)) != column:
                column = moved
                if column not in places:
                    probe()

        def cost(item):
            col, ((first, last, low, high, fills), h) = item
            room = sum(low - 1 - h.get(c, low - 1) for c in range(first, last + 1))
            return (-fills, room, high, col)
        target, ((first, last, low, high, fills), _) = min(places.items(), key=cost)
        print("piece %d: columns %s; to column %d, lands in %d-%d, rows %d-%d, fills %d"
              % (count, sorted(places), target, first, last, low, high, fills), flush=True)
        while column != target:
            column = column_after(reader, "Left" if target < column else "Right")
        line = reader.press("Down", "(%s)|(%s)" % (rows, piece))
        if re.search(rows, line):
            print("removed:", line, flush=True)
            return 0
        column = int(re.search(piece, line).group(1))
    print("no row removed after %d pieces" % max_pieces, file=sys.stderr)
    return 1


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])))
