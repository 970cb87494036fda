#!/bin/sh
# Pictures of the game for the README: the windowed game under a virtual X server, each view set
# up by a harness script (tools/scripts/screenshots/), saved as PNG into docs/screenshots/world/.
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build/release, docs/screenshots/world)
# Needs xvfb-run and ImageMagick's convert (scripts/setup installs both).
set -eu
build=${1:-build/release}
out=${2:-docs/screenshots/world}
app="$build/app/autohaul"
[ -x "$app" ] || { echo "no $app: build the release preset first" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for view in menu garage loading city harbour ship; do
    rm -rf "$tmp/data"
    mkdir -p "$tmp/data"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$app" --data-dir "$tmp/data" --seed 7 \
        --size 1280x720 --script "tools/scripts/screenshots/$view.jsonl" --frames 30 --screenshot "$tmp/$view.bmp" \
        >"$tmp/$view.log" 2>&1 || { cat "$tmp/$view.log" >&2; exit 1; }
    grep 'script:' "$tmp/$view.log" >&2 || true
    convert "$tmp/$view.bmp" -strip "$out/$view.png"
    echo "$out/$view.png"
done
