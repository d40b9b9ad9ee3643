#!/usr/bin/env bash
# Installs what the build, the tests, the window, the Debian package and its check, and the
# fuzzing need (Debian packages), also on a minimal Debian 12. Run as root.
#   file, dpkg-dev: the package step computes the runtime dependencies (dpkg-shlibdeps)
#   libpng-dev: the report's pictures of dense grids
#   libboost-math-dev: the chi-square quantiles of the periodograms' thresholds
#   librsvg2-bin: the menu icons; desktop-file-utils: the desktop entry's check
#   clang, libclang-rt-14-dev: the sanitizer builds' runtimes and libFuzzer
#   qt6-gtk-platformtheme: the window test under the GTK theme; strace: the save's fault tests
set -euo pipefail
packages=(cmake ninja-build g++ ccache qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libcli11-dev xvfb xauth fonts-dejavu-core file dpkg-dev qt6-gtk-platformtheme strace
          librsvg2-bin desktop-file-utils libpng-dev libboost-math-dev clang libclang-rt-14-dev clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi
