#!/usr/bin/env bash
# Installs what the build, the tests and the window need (Debian packages). Run as root.
set -euo pipefail
packages=(cmake ninja-build g++ ccache qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libcli11-dev xvfb xauth fonts-dejavu-core qt6-gtk-platformtheme
          librsvg2-bin desktop-file-utils clang libclang-rt-14-dev clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi
