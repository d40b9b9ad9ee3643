#!/usr/bin/env bash
# Writes the activity report of examples/ and takes a picture of it with headless Chromium,
# stored as docs/report.png (or the file given as $1). Installs Chromium when it is missing
# (as root); run by hand, not by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/report.png}
if ! command -v chromium >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y chromium
fi
bash scripts/build.sh build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/src/cli/zupfilescan-cli report examples --out "$work/report.html" >/dev/null
mkdir -p "$(dirname "$out")"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
  --window-size=1280,1500 --screenshot="$work/report.png" "file://$work/report.html" 2>/dev/null
cp "$work/report.png" "$out"
echo "wrote $out"
