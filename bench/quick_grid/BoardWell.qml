import QtQuick
import Plumo

// The board of the window's look playing only "T"s, as GridWell does.
Board {
    columns: 24
    rows: 32
    blockSize: 16
    width: columns * blockSize + 1
    height: rows * blockSize + 1
    color: "black"
    pieces: ["T;clFuchsia;3;010111000"]
    seed: 1
}
