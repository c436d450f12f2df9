#!/bin/sh
# Renders the map picture (x and z 0..2000, north up) with the game's renderer:
#   tools/world/map_picture.sh [BUILD_DIR] [OUT.png]
# Needs the game built in BUILD_DIR (default build/release) and, without a display, xvfb-run.
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/release}
out=${2:-$here/assets/world/map.png}
size=1024
mkdir -p "$(dirname "$out")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run="$build/ulbrenteza --scene WorldMap --width $size --height $size --frames 3 \
     --data-dir $data --screenshot $out"
if [ -n "$DISPLAY" ]; then
    $run
else
    xvfb-run -a -s "-screen 0 ${size}x${size}x24" env LIBGL_ALWAYS_SOFTWARE=1 $run
fi
echo "map picture: $out"
