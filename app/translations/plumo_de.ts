<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--help | --version]</source>
        <translation>Aufruf: %1 [--help | --version]</translation>
    </message>
    <message>
        <source>A falling-block puzzle game: fit the falling pieces together and fill whole rows.</source>
        <translation>Ein Puzzlespiel mit fallenden Blöcken: Füge die fallenden Teile zusammen und fülle ganze Reihen.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>show this help, with the keys, and exit</source>
        <translation>diese Hilfe mit den Tasten zeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version zeigen und beenden</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>Tasten:</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Links, Rechts</translation>
    </message>
    <message>
        <source>move the piece one column</source>
        <translation>das Teil um eine Spalte verschieben</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>turn the piece a quarter turn clockwise</source>
        <translation>das Teil eine Vierteldrehung im Uhrzeigersinn drehen</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>drop the piece to the lowest free place (it can still be moved until the next tick)</source>
        <translation>das Teil an die tiefste freie Stelle fallen lassen (bis zum nächsten Takt lässt es sich noch verschieben)</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>two steps down</source>
        <translation>zwei Schritte nach unten</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>four steps down</source>
        <translation>vier Schritte nach unten</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>fall faster (the tick is 40 ms shorter)</source>
        <translation>schneller fallen (der Takt wird 40 ms kürzer)</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>fall slower (40 ms longer, up to one second)</source>
        <translation>langsamer fallen (40 ms länger, bis zu einer Sekunde)</translation>
    </message>
    <message>
        <source>pause, and continue</source>
        <translation>anhalten und fortsetzen</translation>
    </message>
    <message>
        <source>new game</source>
        <translation>neues Spiel</translation>
    </message>
    <message>
        <source>grid dots on or off</source>
        <translation>Gitterpunkte ein- oder ausblenden</translation>
    </message>
    <message>
        <source>a beep on every tick, on or off</source>
        <translation>Piepton bei jedem Takt ein- oder ausschalten</translation>
    </message>
    <message>
        <source>end the program</source>
        <translation>das Programm beenden</translation>
    </message>
    <message>
        <source>Shift, Ctrl and Alt make no difference. During the pause the arrows, Home and End do nothing; the other keys work.</source>
        <translation>Umschalt, Strg und Alt spielen keine Rolle. Während der Pause bewirken die Pfeiltasten, Pos1 und Ende nichts; die übrigen Tasten wirken.</translation>
    </message>
    <message>
        <source>speak the heights of the columns under and beside the piece</source>
        <translation>die Höhen der Spalten unter und neben dem Teil ansagen</translation>
    </message>
    <message>
        <source>speak where the piece would land and the rows it would fill</source>
        <translation>ansagen, wo das Teil landen würde und welche Reihen es füllt</translation>
    </message>
</context>
<context>
    <name>TfrmStackle</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Score = %1</source>
        <translation>Punkte: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes Playing</source>
        <translation>
            <numerusform>%n Minute gespielt</numerusform>
            <numerusform>%n Minuten gespielt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Game Complete, You Scored (%n)</source>
        <translation>
            <numerusform>Spiel beendet. Du hast %n Punkt erzielt.</numerusform>
            <numerusform>Spiel beendet. Du hast %n Punkte erzielt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>plumo::Board</name>
    <message>
        <source>%1 by %2 game board</source>
        <translation>Spielfeld, %1 mal %2</translation>
    </message>
    <message>
        <source>No game running.</source>
        <translation>Kein Spiel läuft.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Pause.</translation>
    </message>
    <message>
        <source>%1 falling in column %2.</source>
        <translation>%1 fällt in Spalte %2.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Als Nächstes: %1.</translation>
    </message>
    <message>
        <source>Rows removed: %1.</source>
        <translation>Entfernte Reihen: %1.</translation>
    </message>
    <message>
        <source>Stick</source>
        <translation>Stab</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Inverse L</source>
        <translation>Umgekehrtes L</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <source>New Sqaure</source>
        <translation>Neues Quadrat</translation>
    </message>
    <message>
        <source>Forward Slash</source>
        <translation>Schrägstrich</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>Spalten %1 bis %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>Reihe %1</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>Reihen %1 bis %2</translation>
    </message>
    <message>
        <source>%1, column %2. Next: %3.</source>
        <translation>%1, Spalte %2. Als Nächstes: %3.</translation>
    </message>
    <message>
        <source>%1, column %2.</source>
        <translation>%1, Spalte %2.</translation>
    </message>
    <message>
        <source>Column %1.</source>
        <translation>Spalte %1.</translation>
    </message>
    <message>
        <source>Blocked, column %1.</source>
        <translation>Blockiert, Spalte %1.</translation>
    </message>
    <message>
        <source>Turned, column %1.</source>
        <translation>Gedreht, Spalte %1.</translation>
    </message>
    <message>
        <source>Cannot turn, column %1.</source>
        <translation>Drehen nicht möglich, Spalte %1.</translation>
    </message>
    <message>
        <source>1 row.</source>
        <translation>1 Reihe.</translation>
    </message>
    <message>
        <source>%1 rows.</source>
        <translation>%1 Reihen.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Weiter.</translation>
    </message>
    <message>
        <source>Game over.</source>
        <translation>Spiel vorbei.</translation>
    </message>
    <message>
        <source>Heights of %1: %2.</source>
        <translation>Höhen, %1: %2.</translation>
    </message>
    <message>
        <source>Lands in %1, %2 from the bottom.</source>
        <translation>Landet in %1, %2 von unten.</translation>
    </message>
    <message>
        <source>Fills no row.</source>
        <translation>Füllt keine Reihe.</translation>
    </message>
    <message>
        <source>Fills 1 row.</source>
        <translation>Füllt 1 Reihe.</translation>
    </message>
    <message>
        <source>Fills %1 rows.</source>
        <translation>Füllt %1 Reihen.</translation>
    </message>
</context>
</TS>
