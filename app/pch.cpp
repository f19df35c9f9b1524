// Only for the precompiled header of the game libraries.
