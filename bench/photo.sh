#!/usr/bin/env bash
# The benchmarks' photo-like picture: a plasma fractal with Gaussian noise, 8 bits per channel, so the colour changes
# at nearly every pixel, as in a photograph, and no format compresses it away. Writes STEM.png, STEM.jpg (quality 90)
# and STEM.bmp (a plain 24-bit bitmap) where they are missing.
# Usage: bench/photo.sh STEM WIDTHxHEIGHT
set -euo pipefail
stem=$1
size=$2
[ -s "$stem.png" ] || convert -seed 7 -size "$size" plasma:fractal -attenuate 0.6 +noise Gaussian -depth 8 \
    -type TrueColor "PNG24:$stem.png"
[ -s "$stem.jpg" ] || convert "$stem.png" -quality 90 "$stem.jpg"
[ -s "$stem.bmp" ] || convert "$stem.png" -type TrueColor "BMP3:$stem.bmp"
