#!/usr/bin/env bash
# A whole use of the program through its real window, checked against what the Flashpod holds
# afterwards (scripts/screenshot.sh); the picture of the form after the write is kept in
# build/window-use.png.
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
scripts/screenshot.sh build/window-use.png
