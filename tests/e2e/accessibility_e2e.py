#!/usr/bin/python3
"""Reads a running game through AT-SPI, as a screen reader does, and plays it
with keys sent to its window: what the tree shows, what the board's
description says after moves and the pause, and the description-change events
heard when a row is removed and when the game ends, with the end-of-game
message in the tree.

  accessibility_e2e.py game|quick LANGUAGE WORK

It listens first, says so by making WORK/listening, and then reads the
program whose process id comes in WORK/program.pid.

game is the real game, quick the QML example run by Qt's qml tool (in
English: its own texts have no translations); the texts expected are
LANGUAGE's. A row is removed by a small placer that keeps a model
of the well from the pieces it placed and the kinds' shapes.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

COLUMNS, ROWS = 24, 32
# The kinds of the game and of the QML example, as both define them: name,
# colour, side of its square, its cells row by row from the top.
PIECES = [
    "Stick;clWhite;4;0100010001000100",
    "Block;clRed;2;1111",
    "Z;clLime;3;110011000",
    "S;clAqua;3;011110000",
    "T;clFuchsia;3;010111000",
    "L;clBlue;3;010010011",
    "Inverse L;clYellow;3;010010110",
    "Cross;clGray;3;010111010",
    "New Sqaure;clMaroon;3;000010000",
    "Forward Slash;$008000FF;3;001010100",
]


def read_kind(line):
    """name, (side of its square, its cells as (x, y) from the top left)."""
    name, _, side, bits = line.split(";")
    side = int(side)
    return name, (side, [(i % side, i // side) for i, bit in enumerate(bits) if bit == "1"])


KINDS = dict(read_kind(line) for line in PIECES)

# The names the board says for the kinds that ship, in each language other
# than English; the definitions keep the English ones.
SPOKEN_KINDS = {
    "de": ["Stab", "Block", "Z", "S", "T", "L", "Umgekehrtes L", "Kreuz", "Neues Quadrat", "Schrägstrich"],
    "fr": ["Bâton", "Bloc", "Z", "S", "T", "L", "L inversé", "Croix", "Nouveau carré", "Barre oblique"],
    "es": ["Palo", "Bloque", "Z", "S", "T", "L", "L invertida", "Cruz", "Cuadrado nuevo", "Barra inclinada"],
}

# What each language reads. The board's texts: {kind}, {column}, {next} and
# {rows} stand for what changes; the window's: {} is the score (10 or more
# at the end, where a row was removed: the plural).
TEXTS = {
    "en": {
        "board": "24 by 32 game board",
        "paused": "Paused.",
        "falling": "{kind} falling in column {column}.",
        "next": "Next: {next}.",
        "rows": "Rows removed: {rows}.",
        "idle": "No game running.",
        "status": "Status",
        "score": "Score = {}",
        "minutes": "0 Minutes",
        "end": "Game Complete, You Scored ({})",
    },
    "de": {
        "kinds": SPOKEN_KINDS["de"],
        "board": "Spielfeld, 24 mal 32",
        "paused": "Pause.",
        "falling": "{kind} fällt in Spalte {column}.",
        "next": "Als Nächstes: {next}.",
        "rows": "Entfernte Reihen: {rows}.",
        "idle": "Kein Spiel läuft.",
        "status": "Status",
        "score": "Punkte: {}",
        "minutes": "0 Minuten",
        "end": "Spiel beendet. Du hast {} Punkte erzielt.",
    },
    "fr": {
        "kinds": SPOKEN_KINDS["fr"],
        "board": "Plateau de jeu de 24 sur 32",
        "paused": "En pause.",
        "falling": "{kind} tombe dans la colonne {column}.",
        "next": "Suivante : {next}.",
        "rows": "Lignes retirées : {rows}.",
        "idle": "Aucune partie en cours.",
        "status": "État",
        "score": "Score\u00a0: {}",
        "minutes": "0 minute",
        "end": "Partie terminée. Vous avez marqué {} points.",
    },
    "es": {
        "kinds": SPOKEN_KINDS["es"],
        "board": "Tablero de juego de 24 por 32",
        "paused": "En pausa.",
        "falling": "{kind} cae en la columna {column}.",
        "next": "Siguiente: {next}.",
        "rows": "Filas eliminadas: {rows}.",
        "idle": "No hay ninguna partida en curso.",
        "status": "Estado",
        "score": "Puntos: {}",
        "minutes": "0 minutos",
        "end": "Fin de la partida. Has conseguido {} puntos.",
    },
}

START_TIMEOUT = 30  # seconds for the program to show its board
KEY_TIMEOUT = 10  # seconds for keys to show in the description
MAX_PIECES_FOR_A_ROW = 80
MAX_PIECES_TO_THE_END = 40
FASTER = 15  # presses of Page Up at the end: a tick every 400 ms

DESCRIPTION_CHANGE = "object:property-change:accessible-description"


class Failure(Exception):
    pass


# --- the well and the placer ------------------------------------------------


def turned(kind, times):
    """The kind's cells after Up pressed the given number of times: clockwise
    within its square."""
    side, cells = KINDS[kind]
    for _ in range(times % 4):
        cells = [(side - 1 - y, x) for x, y in cells]
    return cells


class Well:
    """The settled cells as the placer put them: (column, row), from 1, row 1
    at the top."""

    def __init__(self):
        self.filled = set()

    def landing(self, cells, left):
        """Where a shape dropped from above the well lands with its leftmost
        cell in column left, or None when it does not fit there."""
        shift = left - min(x for x, _ in cells)
        shape = [(x + shift, y) for x, y in cells]
        if any(not 1 <= column <= COLUMNS for column, _ in shape):
            return None
        down = -max(y for _, y in shape)  # every cell above the well

        def fits(d):
            return all(y + d <= ROWS and (column, y + d) not in self.filled for column, y in shape)

        while fits(down + 1):
            down += 1
        return {(column, y + down) for column, y in shape}

    def full_rows(self, filled):
        return [row for row in range(1, ROWS + 1) if all((c, row) in filled for c in range(1, COLUMNS + 1))]

    def score(self, landed):
        """Lower is better: rows completed first, then no covered holes, then
        a low landing."""
        filled = self.filled | landed
        holes = 0
        for column in range(1, COLUMNS + 1):
            rows = [row for c, row in filled if c == column]
            if rows:
                holes += sum(1 for row in range(min(rows) + 1, ROWS + 1) if (column, row) not in filled)
        return (-len(self.full_rows(filled)), holes, sum(ROWS + 1 - row for _, row in landed))

    def best(self, kind):
        """(turns, leftmost column, cells landed) of the best placement."""
        choices = []
        for times in range(4):
            for left in range(1, COLUMNS + 1):
                landed = self.landing(turned(kind, times), left)
                if landed is not None:
                    choices.append((self.score(landed), times, left, landed))
        _, times, left, landed = min(choices, key=lambda choice: choice[:3])
        return times, left, landed

    def place(self, landed):
        """Settles the cells and removes full rows, as the game does; returns
        how many."""
        self.filled |= landed
        full = self.full_rows(self.filled)
        for gone in full:  # from the top down: the rows above move one down
            self.filled = {(c, row + 1 if row < gone else row) for c, row in self.filled if row != gone}
        return len(full)


# --- what is read -----------------------------------------------------------


FIELDS = {"kind": r"(?P<kind>.+?)", "column": r"(?P<column>\d+)", "next": r"(?P<next>.+?)", "rows": r"(?P<rows>\d+)"}


def pattern(template):
    """A text of TEXTS as a regular expression, its fields as groups."""
    parts = re.split(r"(\{\w+\})", template)
    return "".join(FIELDS[part[1:-1]] if part[1:-1] in FIELDS else re.escape(part) for part in parts)


class State:
    """A description, read: paused, kind and column of the falling piece,
    next kind, rows removed; running is False without a game."""

    def __init__(self, texts, description):
        self.text = description
        running = re.fullmatch(
            "(?P<paused>{} )?{} {} {}".format(
                re.escape(texts["paused"]), pattern(texts["falling"]), pattern(texts["next"]), pattern(texts["rows"])
            ),
            description,
        )
        idle = re.fullmatch("{} {}".format(re.escape(texts["idle"]), pattern(texts["rows"])), description)
        if not running and not idle:
            raise Failure("the board's description reads no game state: %r" % description)
        self.running = bool(running)
        match = running or idle
        self.paused = bool(running and running.group("paused"))
        # Back to the kinds' own names.
        names = dict(zip(texts.get("kinds", KINDS), KINDS))
        self.kind = names.get(running.group("kind"), running.group("kind")) if running else None
        self.column = int(running.group("column")) if running else None
        self.next = names.get(running.group("next"), running.group("next")) if running else None
        self.rows = int(match.group("rows"))
        if running and (self.kind not in KINDS or self.next not in KINDS):
            raise Failure("the description names a kind the game does not have: %r" % description)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        if child is not None:
            yield child
            yield from descendants(child)


def states(accessible):
    return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}


def tree(accessible, depth=0):
    """The subtree as text, one line for each object."""
    try:
        line = "%s[%s] name=%r description=%r" % (
            "  " * depth,
            accessible.getRoleName(),
            accessible.name,
            accessible.description,
        )
        relations = [
            "%s -> %s" % (r.getRelationType().value_nick, [r.getTarget(i).name for i in range(r.getNTargets())])
            for r in accessible.getRelationSet()
        ]
        if relations:
            line += " relations=%s" % relations
        return "\n".join([line] + [tree(child, depth + 1) for child in children(accessible) if child is not None])
    except Exception as error:  # an object that went away while read
        return "%s(%s)" % ("  " * depth, error)


def registered_events():
    """The events that the accessibility registry tells a starting program
    someone listens to."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, GLib.VariantType("(s)"), 0, -1
    ).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags)
    reply = bus.call_sync(
        "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "GetRegisteredEvents",
        None, None, 0, -1
    )
    bus.close_sync()
    return [event.lower().replace("-", "") for _, event in reply.unpack()[0]]


class Reader:
    """The program as AT-SPI shows it, and the keys sent to its window."""

    def __init__(self, face, language, work):
        self.face = face
        self.texts = TEXTS[language]
        self.heard = []  # (role, name, description) of each description change
        self.context = GLib.MainContext.default()
        # Listening before the program starts: Qt asks the registry who
        # listens to what as it starts, and may miss a listener added then.
        pyatspi.Registry.registerEventListener(self.on_description_change, DESCRIPTION_CHANGE)
        wanted = DESCRIPTION_CHANGE.replace("-", "")
        self.wait_for(lambda: wanted in registered_events(), START_TIMEOUT, "the registry to know the listener")
        open(os.path.join(work, "listening"), "w").close()
        pid_file = os.path.join(work, "program.pid")
        self.pid = self.wait_for(
            lambda: os.path.exists(pid_file) and int(open(pid_file).read()), START_TIMEOUT, "the program's start"
        )
        self.app = self.wait_for(self.find_app, START_TIMEOUT, "the program in the accessibility tree")
        self.frame = self.wait_for(
            lambda: next((c for c in children(self.app) if c.getRoleName() == "frame" and c.name == "Plumo"), None),
            START_TIMEOUT,
            "a frame named Plumo",
        )
        self.board = self.wait_for(
            lambda: next((d for d in descendants(self.frame) if d.getRoleName() == "canvas"), None),
            START_TIMEOUT,
            "the board's game area",
        )
        self.wait_for(lambda: self.state().running, START_TIMEOUT, "a piece falling")
        self.window = self.wait_for(self.find_window, START_TIMEOUT, "the program's window")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True, timeout=KEY_TIMEOUT)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        return next((app for app in children(desktop) if app is not None and app.get_process_id() == self.pid), None)

    def find_window(self):
        found = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid), "--name", "^Plumo$"],
            capture_output=True,
            text=True,
        )
        return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None

    def on_description_change(self, event):
        try:
            self.heard.append((event.source.getRoleName(), event.source.name, event.source.description))
        except Exception as error:
            self.heard.append(("?", "?", str(error)))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, condition, seconds, what):
        """condition's first true value, listening meanwhile. An object not
        there yet, or not answering yet, counts as false."""
        deadline = time.monotonic() + seconds
        last_error = ""
        while True:
            self.pump()
            try:
                value = condition()
            except GLib.Error as error:
                value, last_error = None, " (%s)" % error.message
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("waited %g s for %s%s" % (seconds, what, last_error))
            time.sleep(0.02)

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True, timeout=KEY_TIMEOUT)

    def state(self):
        return State(self.texts, self.board.description)

    def expect(self, what, condition):
        """Waits until the description reads as condition wants; its state."""
        return self.wait_for(lambda: (lambda s: s if condition(s) else None)(self.state()), KEY_TIMEOUT, what)

    def heard_since(self, count):
        """The states read at the changes heard since the count-th."""
        states = []
        for role, name, description in self.heard[count:]:
            if (role, name) != ("canvas", self.texts["board"]):
                raise Failure("a description change of %s %r, not of the board" % (role, name))
            states.append(State(self.texts, description))
        return states

    def report(self):
        lines = ["The program's tree:", tree(self.app) if getattr(self, "app", None) else "(not found)", "Heard:"]
        lines += ["  %s %r: %r" % entry for entry in self.heard] or ["  nothing"]
        return "\n".join(lines)

    # --- the checks ------------------------------------------------------------

    def check_tree(self):
        t = self.texts
        board = self.board
        if board.name != t["board"]:
            raise Failure("the board is named %r, not %r" % (board.name, t["board"]))
        alerts = [d for d in descendants(self.app) if d.getRoleName() in ("alert", "dialog") and "showing" in states(d)]
        if alerts:
            raise Failure("a message shows before the game ended: %r" % alerts[0].name)
        if self.face == "game":
            # The board and the status bar in the frame; the bar's two texts
            # label the board.
            roles = [(c.getRoleName(), c.name) for c in children(self.frame)]
            if roles != [("canvas", t["board"]), ("status bar", t["status"])]:
                raise Failure("the frame holds %s" % roles)
            labels = [(c.getRoleName(), c.name) for c in children(children(self.frame)[1])]
            if labels != [("label", t["score"].format(0)), ("label", t["minutes"])]:
                raise Failure("the status bar holds %s" % labels)
            for label in children(children(self.frame)[1]):
                targets = [
                    (relation.getTarget(i).getRoleName(), relation.getTarget(i).name)
                    for relation in label.getRelationSet()
                    if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                    for i in range(relation.getNTargets())
                ]
                if targets != [("canvas", t["board"])]:
                    raise Failure("the label %r labels %s, not the board" % (label.name, targets))
        else:
            shown = {(d.getRoleName(), d.name) for d in descendants(self.frame) if "showing" in states(d)}
            wanted = {
                ("label", t["score"].format(0)),
                ("label", "Rows = 0"),
                ("label", t["minutes"]),
                ("image", "Next: " + self.state().next),
            }
            if not wanted <= shown:
                raise Failure("the window does not show %s" % sorted(wanted - shown))

    def check_moves_and_pause(self):
        start = self.state()
        self.keys("Left")
        self.expect("Left to move the piece to column %d" % (start.column - 1), lambda s: s.column == start.column - 1)
        self.keys("Right")
        self.expect("Right to move it back", lambda s: s.column == start.column)
        count = len(self.heard)
        self.keys("p")
        self.expect("P to pause the game", lambda s: s.paused and s.kind == start.kind and s.column == start.column)
        self.wait_for(lambda: any(s.paused for s in self.heard_since(count)), KEY_TIMEOUT, "a change at the pause")
        # A move during the pause changes nothing.
        count = len(self.heard)
        self.keys("Left", "p")
        self.expect("P to resume the game", lambda s: not s.paused and s.running)
        self.wait_for(
            lambda: any(not s.paused for s in self.heard_since(count)), KEY_TIMEOUT, "a change at the resumption"
        )
        if self.state().column != start.column:
            raise Failure("Left moved the piece during the pause: %r" % self.state().text)

    def play_until_a_row_is_removed(self):
        """Places pieces as the placer says until a row is gone; the score
        and the pieces placed."""
        well, score = Well(), 0
        for pieces in range(1, MAX_PIECES_FOR_A_ROW + 1):
            now = self.state()
            times, left, landed = well.best(now.kind)
            # The piece enters unturned; a turn keeps its square where it is.
            square = now.column - min(x for x, _ in turned(now.kind, 0))
            turned_left = square + min(x for x, _ in turned(now.kind, times))
            shift = left - turned_left
            count = len(self.heard)
            moves = ["Up"] * times + ["Right" if shift > 0 else "Left"] * abs(shift)
            if moves:
                self.keys(*moves)
            self.expect(
                "%s turned %d times to stand in column %d" % (now.kind, times, left),
                lambda s: s.kind == now.kind and s.column == left,
            )
            if len(self.heard) != count:
                raise Failure("the piece landed before it was dropped")
            removed = well.place(landed)
            # Down drops it, End lands it: a change for the new piece, and
            # one before it for the rows removed.
            self.keys("Down", "End")
            expected = 1 + (removed > 0)
            try:
                self.wait_for(lambda: len(self.heard) >= count + expected, KEY_TIMEOUT, "the piece to land")
            except Failure:
                raise Failure(
                    "the landing of %s (%d rows removed) raised %d description changes, not %d"
                    % (now.kind, removed, len(self.heard) - count, expected)
                )
            self.heard_since(count)
            after = self.state()
            if not after.running or after.kind != now.next:
                raise Failure("after %s landed, %r; the next kind was %s" % (now.kind, after.text, now.next))
            if after.rows != now.rows + removed:
                raise Failure("the placer expected %d rows removed in all: %r" % (now.rows + removed, after.text))
            score += 10 * removed * removed
            if removed:
                return score, pieces
        raise Failure("no row removed after %d pieces" % MAX_PIECES_FOR_A_ROW)

    def check_labels(self, score):
        """The labels after rows were removed: the score, and in the QML
        example the rows and the next kind."""
        now = self.state()
        if self.face == "game":
            wanted = {("label", self.texts["score"].format(score))}
        else:
            wanted = {
                ("label", self.texts["score"].format(score)),
                ("label", "Rows = %d" % now.rows),
                ("image", "Next: " + now.next),
            }
        self.wait_for(
            lambda: wanted <= {(d.getRoleName(), d.name) for d in descendants(self.frame)},
            KEY_TIMEOUT,
            "the window to show %s" % sorted(wanted),
        )

    def shown_score(self):
        """The score that the score label reads."""
        score = re.compile(re.escape(self.texts["score"]).replace(r"\{\}", r"(\d+)"))
        for label in descendants(self.frame):
            match = label.getRoleName() == "label" and score.fullmatch(label.name)
            if match:
                return int(match.group(1))
        raise Failure("no label reads the score")

    def play_to_the_end(self):
        """Drops every piece where it enters until the well is full; the
        pieces dropped. Gravity lands each: one landing a tick, so that each
        change heard is read before the next one comes, and the change that
        reads the end is the end's own."""
        rows = self.state().rows
        self.keys(*["Prior"] * FASTER)
        for pieces in range(1, MAX_PIECES_TO_THE_END + 1):
            count = len(self.heard)
            self.keys("Down")
            try:
                self.wait_for(lambda: len(self.heard) > count, KEY_TIMEOUT, "the piece to land")
            except Failure:
                if not self.state().running:
                    raise Failure("the game ended without a description change")
                raise
            if any(not s.running for s in self.heard_since(count)):
                break
        else:
            raise Failure("the game did not end after %d pieces dropped in one place" % MAX_PIECES_TO_THE_END)
        idle = self.state()
        if idle.running or idle.rows < rows:
            raise Failure("after the end the board says %r" % idle.text)
        # The message, in the same program: a shown alert or dialog whose
        # name, or a label inside it, says it, with the score shown (a drop
        # here may have removed rows too).
        end = self.texts["end"].format(self.shown_score())

        def message():
            for shown in descendants(self.app):
                if shown.getRoleName() in ("alert", "dialog") and "showing" in states(shown):
                    names = [shown.name] + [d.name for d in descendants(shown)]
                    if end in names:
                        return shown
            return None

        self.wait_for(message, KEY_TIMEOUT, "the end-of-game message %r" % end)
        return pieces


def main():
    face, language, work = sys.argv[1:4]
    reader = None
    started = time.monotonic()
    try:
        reader = Reader(face, language, work)
        reader.check_tree()
        reader.check_moves_and_pause()
        score, for_a_row = reader.play_until_a_row_is_removed()
        reader.check_labels(score)
        to_the_end = reader.play_to_the_end()
    except Exception as error:
        print("FAIL (%s, %s): %s" % (face, language, error), file=sys.stderr)
        if reader is not None:
            print(reader.report(), file=sys.stderr)
        return 1
    print(
        "%s, %s: %.1f s; %d pieces for the first row, %d more to the end; %d description changes heard"
        % (face, language, time.monotonic() - started, for_a_row, to_the_end, len(reader.heard))
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
