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
</context>
</TS>
