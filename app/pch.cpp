// Nothing of its own: the target only builds the precompiled header that the game libraries share.
