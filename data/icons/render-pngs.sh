#!/usr/bin/env bash
# Draws skylark-SIZE.png from skylark.svg in the sizes of the icon theme (SKYLARK_ICON_SIZES in
# CMakeLists.txt); run it after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" skylark.svg --output "skylark-$size.png"
done
