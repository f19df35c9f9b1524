<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--help | --version]</source>
        <translation>Utilisation&#xa0;: %1 [--help | --version]</translation>
    </message>
    <message>
        <source>A falling-block puzzle game: fit the falling pieces together and fill whole rows.</source>
        <translation>Un jeu de réflexion à blocs qui tombent&#xa0;: assemblez les pièces qui tombent et complétez des lignes entières.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
    <message>
        <source>show this help, with the keys, and exit</source>
        <translation>afficher cette aide, avec les touches, et quitter</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>afficher la version et quitter</translation>
    </message>
    <message>
        <source>Keys:</source>
        <translation>Touches&#xa0;:</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Gauche, Droite</translation>
    </message>
    <message>
        <source>move the piece one column</source>
        <translation>déplacer la pièce d’une colonne</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>turn the piece a quarter turn clockwise</source>
        <translation>tourner la pièce d’un quart de tour dans le sens horaire</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>drop the piece to the lowest free place (it can still be moved until the next tick)</source>
        <translation>faire tomber la pièce à la place libre la plus basse (on peut encore la déplacer jusqu’au tic suivant)</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>two steps down</source>
        <translation>deux pas vers le bas</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>four steps down</source>
        <translation>quatre pas vers le bas</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>fall faster (the tick is 40 ms shorter)</source>
        <translation>tomber plus vite (le tic dure 40 ms de moins)</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>fall slower (40 ms longer, up to one second)</source>
        <translation>tomber plus lentement (40 ms de plus, jusqu’à une seconde)</translation>
    </message>
    <message>
        <source>pause, and continue</source>
        <translation>mettre en pause, et reprendre</translation>
    </message>
    <message>
        <source>new game</source>
        <translation>nouvelle partie</translation>
    </message>
    <message>
        <source>grid dots on or off</source>
        <translation>afficher ou masquer les points de la grille</translation>
    </message>
    <message>
        <source>a beep on every tick, on or off</source>
        <translation>activer ou couper le bip à chaque tic</translation>
    </message>
    <message>
        <source>end the program</source>
        <translation>quitter le programme</translation>
    </message>
    <message>
        <source>Shift, Ctrl and Alt make no difference. During the pause the arrows, Home and End do nothing; the other keys work.</source>
        <translation>Maj, Ctrl et Alt ne changent rien. Pendant la pause, les flèches, Origine et Fin sont sans effet&#xa0;; les autres touches fonctionnent.</translation>
    </message>
    <message>
        <source>speak the heights of the columns under and beside the piece</source>
        <translation>annoncer la hauteur des colonnes sous la pièce et à côté</translation>
    </message>
    <message>
        <source>speak where the piece would land and the rows it would fill</source>
        <translation>annoncer où la pièce tomberait et les rangées qu’elle remplirait</translation>
    </message>
</context>
<context>
    <name>TfrmStackle</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Score = %1</source>
        <translation>Score&#xa0;: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Minutes Playing</source>
        <translation>
            <numerusform>%n minute de jeu</numerusform>
            <numerusform>%n minutes de jeu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Game Complete, You Scored (%n)</source>
        <translation>
            <numerusform>Partie terminée. Vous avez marqué %n point.</numerusform>
            <numerusform>Partie terminée. Vous avez marqué %n points.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>plumo::Board</name>
    <message>
        <source>%1 by %2 game board</source>
        <translation>Plateau de jeu de %1 sur %2</translation>
    </message>
    <message>
        <source>No game running.</source>
        <translation>Aucune partie en cours.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>En pause.</translation>
    </message>
    <message>
        <source>%1 falling in column %2.</source>
        <translation>%1 tombe dans la colonne %2.</translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation>Suivante : %1.</translation>
    </message>
    <message>
        <source>Rows removed: %1.</source>
        <translation>Lignes retirées : %1.</translation>
    </message>
    <message>
        <source>Stick</source>
        <translation>Bâton</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>Bloc</translation>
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
        <translation>L inversé</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Croix</translation>
    </message>
    <message>
        <source>New Sqaure</source>
        <translation>Nouveau carré</translation>
    </message>
    <message>
        <source>Forward Slash</source>
        <translation>Barre oblique</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>colonne %1</translation>
    </message>
    <message>
        <source>columns %1 to %2</source>
        <translation>colonnes %1 à %2</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>rangée %1</translation>
    </message>
    <message>
        <source>rows %1 to %2</source>
        <translation>rangées %1 à %2</translation>
    </message>
    <message>
        <source>%1, column %2. Next: %3.</source>
        <translation>%1, colonne %2. Ensuite : %3.</translation>
    </message>
    <message>
        <source>%1, column %2.</source>
        <translation>%1, colonne %2.</translation>
    </message>
    <message>
        <source>Column %1.</source>
        <translation>Colonne %1.</translation>
    </message>
    <message>
        <source>Blocked, column %1.</source>
        <translation>Bloquée, colonne %1.</translation>
    </message>
    <message>
        <source>Turned, column %1.</source>
        <translation>Tournée, colonne %1.</translation>
    </message>
    <message>
        <source>Cannot turn, column %1.</source>
        <translation>Impossible de tourner, colonne %1.</translation>
    </message>
    <message>
        <source>1 row.</source>
        <translation>1 rangée.</translation>
    </message>
    <message>
        <source>%1 rows.</source>
        <translation>%1 rangées.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Reprise.</translation>
    </message>
    <message>
        <source>Game over.</source>
        <translation>Partie terminée.</translation>
    </message>
    <message>
        <source>Heights of %1: %2.</source>
        <translation>Hauteurs, %1 : %2.</translation>
    </message>
    <message>
        <source>Lands in %1, %2 from the bottom.</source>
        <translation>Tombe en %1, %2 depuis le bas.</translation>
    </message>
    <message>
        <source>Fills no row.</source>
        <translation>Ne remplit aucune rangée.</translation>
    </message>
    <message>
        <source>Fills 1 row.</source>
        <translation>Remplit 1 rangée.</translation>
    </message>
    <message>
        <source>Fills %1 rows.</source>
        <translation>Remplit %1 rangées.</translation>
    </message>
</context>
</TS>
