#!/usr/bin/env bash
# A real window on Xvfb, wider than the picture: the shot is the picture alone, and on the
# screen the picture sits in the middle of the window between black bars.
#   check_window_letterbox.sh TAVREL
set -euo pipefail
program=$1
for tool in xvfb-run import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/setup installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK=$work PROGRAM=$program
# The pixels are what is checked here; leaks of the X and GL libraries are not ours.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1000x700x24" bash -c '
  unset SDL_VIDEODRIVER
  "$PROGRAM" --window-size 900x600 --data-dir "$WORK/data" --until 3 --shot 1:"$WORK/shot.png" \
      >"$WORK/run.log" 2>&1 &
  for _ in $(seq 300); do [ -s "$WORK/shot.png" ] && break; sleep 0.1; done
  sleep 0.5
  import -window root "$WORK/screen.png"
  wait
' || { cat "$work/run.log"; exit 1; }

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
size=$(identify -format "%wx%h" "$work/shot.png")
[ "$size" = "338x600" ] || { echo "the shot is $size, not the 338x600 picture"; exit 1; }
# The window spans 50..950 x 50..650 of the screen; the picture 331..669 of it.
for point in "60 300" "320 600" "680 100" "940 640"; do
  colour=$(pixel "$work/screen.png" $point)
  [ "$colour" = "srgb(0,0,0)" ] || { echo "the bar at $point is $colour"; exit 1; }
done
for point in "340 100" "500 350" "660 640"; do
  colour=$(pixel "$work/screen.png" $point)
  [ "$colour" != "srgb(0,0,0)" ] || { echo "the picture at $point is black"; exit 1; }
done
echo "the window letterboxes the picture"
