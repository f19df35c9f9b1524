# Shared by the end-to-end tests that play the game's window: window dumps
# and the falling piece's moves. Source it; it defines functions only, which
# use the caller's window, work, probe, well ("X Y W H" of the board's cells
# in the window), change_timeout (seconds) and fail.

# Dumps the window into $work/NAME.xwd (default: shot).
shot() { xwd -id "$window" -silent >"$work/${1:-shot}.xwd"; }

# The bounds of what is drawn in the well, in pixels: "X Y W H".
piece_bounds() {
  local bounds
  bounds=$("$probe" bbox "$work/${1:-shot}.xwd" $well 000000)
  [[ "$bounds" != none ]] || fail "the well shows no piece"
  echo "$bounds"
}

# Presses a key and waits until the piece, of the same width, has moved
# sideways by the given number of pixels (it may fall meanwhile).
expect_shift() {
  local key=$1 pixels=$2 x0 y0 w0 h0 x y w h
  shot before
  read -r x0 y0 w0 h0 < <(piece_bounds before)
  xdotool key --clearmodifiers "$key"
  local tries=$((change_timeout * 10))
  while :; do
    shot
    read -r x y w h < <(piece_bounds)
    ((x - x0 == pixels && w == w0)) && return 0
    tries=$((tries - 1))
    ((tries > 0)) || fail "$key moved the piece from x=$x0 (width $w0) to x=$x (width $w), not by $pixels"
    sleep 0.1
  done
}
