#!/bin/sh
# The windowed game's renderer on this machine's display (Mesa; under Xvfb the software
# rasteriser): cold start to the first menu frame, and frames per second, draw calls, triangles,
# texture and buffer memory at 1280x720 in the menu and in a level. The game prints its figures
# when AH_RENDER_STATS is set; frames per second skip the first ten frames (uploads).
#   bench/render_window.sh [BUILD_DIR]     (default build/release)
set -eu
build=${1:-build/release}
app="$build/app/autohaul"
[ -x "$app" ] || { echo "no $app: build the release preset first" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {  # run FRAMES [ARGS...]: prints the game's figures line
    frames=$1
    shift
    AH_RENDER_STATS=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
        "$app" --data-dir "$data" --size 1280x720 --frames "$frames" "$@" 2>/dev/null | grep '^render:'
}
echo "cold start to the first menu frame (ms), five runs:"
for i in 1 2 3 4 5; do run 1 | sed 's/.*first_frame_ms \([0-9.]*\).*/  \1/'; done
echo "main menu, 300 frames:"
run 300 | sed 's/^render: /  /'
echo "level (GamePlay), 300 frames:"
run 300 --scene GamePlay | sed 's/^render: /  /'
