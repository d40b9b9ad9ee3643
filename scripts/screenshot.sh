#!/usr/bin/env bash
# Takes a picture of the window after a scan of examples/ under a virtual X display and
# stores it as docs/window.png (or the file given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/window.png}
bash scripts/build.sh build >/dev/null
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x900x24" build/tests/ui/window_screenshot "$PWD/examples" "$PWD/$out"
echo "wrote $out"
