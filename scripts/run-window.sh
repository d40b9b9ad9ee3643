#!/usr/bin/env bash
# Installs, builds and starts the window. The folder dialog opens in examples/, the
# bundled sample recordings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
cd examples
exec ../build/src/ui/zupfilescan
