#!/usr/bin/env bash
# Remakes the photos the media cloud must refuse as recordings: HEIC and AVIF
# from ImageMagick's HEIF writer (libheif), an encoder independent of the
# cloud's reader. Run from anywhere; the files land beside this script.
set -euo pipefail
cd "$(dirname "$0")"
command -v convert >/dev/null || { echo "ImageMagick is missing (scripts/setup installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 32x32 gradient:red-blue "$work/photo.png"
convert "$work/photo.png" -quality 50 photo.heic
convert "$work/photo.png" -quality 50 photo.avif
