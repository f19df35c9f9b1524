#!/usr/bin/python3
"""What the screen reader spoke, read from its debug log.

  orca_speech.py LOG count                  how many lines it has spoken: a mark
  orca_speech.py LOG since MARK             the lines spoken after the mark, one a line
  orca_speech.py LOG wait REGEX SECONDS [MARK]
                                            waits for a line after the mark (default 0)
                                            that REGEX matches (re.search); prints it,
                                            or fails after SECONDS with what was spoken

The log holds entries of the form "HH:MM:SS.ffffff - TEXT"; a text of several
lines goes on in lines indented by 18 spaces. A spoken line is an entry
"SPEECH OUTPUT: 'LINE'", and after the closing quote an optional " voice=NAME"
and the voice's settings ("{...}"): the line itself may hold quotes.
"""

import re
import sys
import time

ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - ", re.MULTILINE)
SPOKEN = re.compile(r"SPEECH OUTPUT: '(?P<line>.*)'(?: voice=\w+)? ?(?:\{.*\}|None)?", re.DOTALL)
CONTINUATION = "\n" + " " * 18


def spoken(log):
    """Every line spoken so far, in order."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    # A line still being written is left for the next reading.
    text = text[: text.rfind("\n") + 1]
    starts = [m.end() for m in ENTRY.finditer(text)]
    ends = [m.start() for m in ENTRY.finditer(text)][1:] + [len(text)]
    lines = []
    for start, end in zip(starts, ends):
        match = SPOKEN.fullmatch(text[start:end].rstrip("\n").replace(CONTINUATION, "\n"))
        if match:
            lines.append(match.group("line"))
    return lines


def wait_spoken(log, pattern, seconds, mark=0):
    """The first line after the mark that the pattern matches, or None after
    the given seconds."""
    wanted = re.compile(pattern)
    deadline = time.monotonic() + seconds
    while True:
        found = next((line for line in spoken(log)[mark:] if wanted.search(line)), None)
        if found is not None or time.monotonic() > deadline:
            return found
        time.sleep(0.05)


def main(argv):
    log, command, *args = argv
    if command == "count" and not args:
        print(len(spoken(log)))
    elif command == "since" and len(args) == 1:
        for line in spoken(log)[int(args[0]) :]:
            print(line)
    elif command == "wait" and len(args) in (2, 3):
        mark = int(args[2]) if len(args) == 3 else 0
        found = wait_spoken(log, args[0], float(args[1]), mark)
        if found is None:
            heard = spoken(log)[mark:]
            print(
                "waited %s s for a spoken line matching %r; spoken since: %s" % (args[1], args[0], heard or "nothing"),
                file=sys.stderr,
            )
            return 1
        print(found)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
