#!/usr/bin/env bash
# The shipped category files are exactly what the picture sources generate.
set -euo pipefail
python3 "$MARQUETRIX_SOURCE_DIR/tools/pictures/make_pictures.py" --check
