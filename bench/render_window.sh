#!/bin/sh
# The windowed game's renderer on this machine's display (Mesa; under Xvfb the software
# rasteriser): cold start to the first menu frame and to the first frame with the 3D scene (with
# the split of the start-up), and frames per second, draw calls, triangles,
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
        "$app" --data-dir "$data" --size 1280x720 --frames "$frames" "$@" 2>/dev/null | grep -E '^(render|startup):'
}
echo "cold start (ms), five runs: to the first menu frame (its screen over the background), to the"
echo "first frame with the 3D scene, and where the time went (ms per step, main() on):"
for i in 1 2 3 4 5; do
    run 2 | sed -n 's/.*first_frame_ms \([0-9.]*\) first_scene_frame_ms \([0-9.]*\).*/  first \1  with the scene \2/p; s/^startup:/   /p'
done
echo "main menu, 300 frames:"
run 300 | sed -n 's/^render: /  /p'
echo "level (GamePlay), 300 frames:"
run 300 --scene GamePlay | sed -n 's/^render: /  /p'
