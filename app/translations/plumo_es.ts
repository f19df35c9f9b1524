<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--help | --version]</source>
        <translation>Uso: %1 [--help | --version]</translation>
    </message>
    <message>
        <source>A falling-block puzzle game: fit the falling pieces together and fill whole rows.</source>
        <translation>Un rompecabezas de bloques que caen: encaja las piezas que caen y completa filas enteras.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Opciones:</translation>
    </message>
    <message>
        <source>show this help, with the keys, and exit</source>
        <translation>mostrar esta ayuda, con las teclas, y salir</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>mostrar la versión y salir</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>Teclas:</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Izquierda, Derecha</translation>
    </message>
    <message>
        <source>move the piece one column</source>
        <translation>mover la pieza una columna</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>turn the piece a quarter turn clockwise</source>
        <translation>girar la pieza un cuarto de vuelta en sentido horario</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>drop the piece to the lowest free place (it can still be moved until the next tick)</source>
        <translation>dejar caer la pieza hasta el lugar libre más bajo (aún se puede mover hasta el siguiente tic)</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>two steps down</source>
        <translation>dos pasos hacia abajo</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>four steps down</source>
        <translation>cuatro pasos hacia abajo</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Re Pág</translation>
    </message>
    <message>
        <source>fall faster (the tick is 40 ms shorter)</source>
        <translation>caer más rápido (el tic dura 40 ms menos)</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Av Pág</translation>
    </message>
    <message>
        <source>fall slower (40 ms longer, up to one second)</source>
        <translation>caer más despacio (40 ms más, hasta un segundo)</translation>
    </message>
    <message>
        <source>pause, and continue</source>
        <translation>pausar y continuar</translation>
    </message>
    <message>
        <source>new game</source>
        <translation>partida nueva</translation>
    </message>
    <message>
        <source>grid dots on or off</source>
        <translation>mostrar u ocultar los puntos de la cuadrícula</translation>
    </message>
    <message>
        <source>a beep on every tick, on or off</source>
        <translation>activar o desactivar un pitido en cada tic</translation>
    </message>
    <message>
        <source>end the program</source>
        <translation>salir del programa</translation>
    </message>
    <message>
        <source>Shift, Ctrl and Alt make no difference. During the pause the arrows, Home and End do nothing; the other keys work.</source>
        <translation>Mayús, Ctrl y Alt no cambian nada. Durante la pausa, las flechas, Inicio y Fin no hacen nada; las demás teclas funcionan.</translation>
    </message>
    <message>
        <source>speak the heights of the columns under and beside the piece</source>
        <translation>decir la altura de las columnas bajo la pieza y a su lado</translation>
    </message>
    <message>
        <source>speak where the piece would land and the rows it would fill</source>
        <translation>decir dónde caería la pieza y qué filas llenaría</translation>
    </message>
</context>
<context>
    <name>TfrmStackle</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Score = %1</source>
        <translation>Puntos: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes</source>
        <translation>
            <numerusform>%n minuto</numerusform>
            <numerusform>%n minutos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes Playing</source>
        <translation>
            <numerusform>%n minuto de juego</numerusform>
            <numerusform>%n minutos de juego</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Game Complete, You Scored (%n)</source>
        <translation>
            <numerusform>Fin de la partida. Has conseguido %n punto.</numerusform>
            <numerusform>Fin de la partida. Has conseguido %n puntos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>plumo::Board</name>
    <message>
        <source>%1 by %2 game board</source>
        <translation>Tablero de juego de %1 por %2</translation>
    </message>
    <message>
        <source>No game running.</source>
        <translation>No hay ninguna partida en curso.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>En pausa.</translation>
    </message>
    <message>
        <source>%1 falling in column %2.</source>
        <translation>%1 cae en la columna %2.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Siguiente: %1.</translation>
    </message>
    <message>
        <source>Rows removed: %1.</source>
        <translation>Filas eliminadas: %1.</translation>
    </message>
    <message>
        <source>Stick</source>
        <translation>Palo</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Bloque</translation>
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
        <translation>L invertida</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Cruz</translation>
    </message>
    <message>
        <source>New Sqaure</source>
        <translation>Cuadrado nuevo</translation>
    </message>
    <message>
        <source>Forward Slash</source>
        <translation>Barra inclinada</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>columna %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>columnas %1 a %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>fila %1</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>filas %1 a %2</translation>
    </message>
    <message>
        <source>%1, column %2. Next: %3.</source>
        <translation>%1, columna %2. Siguiente: %3.</translation>
    </message>
    <message>
        <source>%1, column %2.</source>
        <translation>%1, columna %2.</translation>
    </message>
    <message>
        <source>Column %1.</source>
        <translation>Columna %1.</translation>
    </message>
    <message>
        <source>Blocked, column %1.</source>
        <translation>Bloqueada, columna %1.</translation>
    </message>
    <message>
        <source>Turned, column %1.</source>
        <translation>Girada, columna %1.</translation>
    </message>
    <message>
        <source>Cannot turn, column %1.</source>
        <translation>No puede girar, columna %1.</translation>
    </message>
    <message>
        <source>1 row.</source>
        <translation>1 fila.</translation>
    </message>
    <message>
        <source>%1 rows.</source>
        <translation>%1 filas.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Reanudado.</translation>
    </message>
    <message>
        <source>Game over.</source>
        <translation>Fin de la partida.</translation>
    </message>
    <message>
        <source>Heights of %1: %2.</source>
        <translation>Alturas, %1: %2.</translation>
    </message>
    <message>
        <source>Lands in %1, %2 from the bottom.</source>
        <translation>Cae en %1, %2 desde abajo.</translation>
    </message>
    <message>
        <source>Fills no row.</source>
        <translation>No llena ninguna fila.</translation>
    </message>
    <message>
        <source>Fills 1 row.</source>
        <translation>Llena 1 fila.</translation>
    </message>
    <message>
        <source>Fills %1 rows.</source>
        <translation>Llena %1 filas.</translation>
    </message>
</context>
</TS>
