#!/usr/bin/env bash
# Renders the application icon (SVG) as the PNG sizes of the hicolor theme.
# The PNGs are committed, so the build needs no SVG library; run this again
# after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
name=org.quarnel_project.Quarnel
icons=$here/data/icons/hicolor
svg=$icons/scalable/apps/$name.svg
command -v rsvg-convert > /dev/null || {
  echo "make_icons.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
}
for size in 16 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" -o "$icons/${size}x${size}/apps/$name.png" "$svg"
done
