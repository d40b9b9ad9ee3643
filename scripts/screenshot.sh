#!/usr/bin/env bash
# Takes a picture of the window after a scan of examples/ under a virtual X display and
# stores it as docs/window.png (or the file given as $1); with --report after the file, the
# picture is taken once the folder's report has been written (no browser is opened).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/window.png}
bash scripts/build.sh build >/dev/null
mkdir -p "$(dirname "$out")"
data=$PWD/examples
if [[ "${2:-}" == --report ]]; then
  # The page goes beside the folder: a copy in a scratch folder keeps it out of the tree.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp -r examples "$scratch/examples"
  data=$scratch/examples
fi
xvfb-run -a -s "-screen 0 1280x900x24" build/tests/ui/window_screenshot "$data" "$PWD/$out" "${@:2}"
echo "wrote $out"
