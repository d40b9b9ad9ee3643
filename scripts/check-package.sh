#!/usr/bin/env bash
# Makes the Debian package from a full build (folder $1, default build) and checks what it
# holds: both programs, the desktop entry (valid), the icons and both manual pages.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
rm -f "$dir"/zupfilescan_*.deb
if ! (cd "$dir" && cpack -G DEB >cpack.log 2>&1); then
  cat "$dir/cpack.log" >&2
  exit 1
fi
debs=("$dir"/zupfilescan_*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
  echo "check-package: expected one zupfilescan_*.deb in $dir" >&2
  exit 1
fi
deb=${debs[0]}
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
missing=0
for path in ./usr/bin/zupfilescan ./usr/bin/zupfilescan-cli \
            ./usr/share/applications/zupfilescan.desktop \
            ./usr/share/icons/hicolor/scalable/apps/zupfilescan.svg \
            ./usr/share/icons/hicolor/48x48/apps/zupfilescan.png \
            ./usr/share/icons/hicolor/256x256/apps/zupfilescan.png \
            ./usr/share/man/man1/zupfilescan.1.gz ./usr/share/man/man1/zupfilescan-cli.1.gz \
            ./usr/share/doc/zupfilescan/copyright ./usr/share/doc/zupfilescan/changelog.gz; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "check-package: $deb lacks $path" >&2
    missing=1
  fi
done
version=$(sed -n 's/^project(ZupFileScan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ $(dpkg-deb -f "$deb" Version) != "$version" ]]; then
  echo "check-package: package version $(dpkg-deb -f "$deb" Version), project version $version" >&2
  missing=1
fi
if [[ -z $(dpkg-deb -f "$deb" Depends) ]]; then
  echo "check-package: no runtime dependencies computed" >&2
  missing=1
fi
desktop-file-validate packaging/zupfilescan.desktop
((missing == 0))
echo "check-package: $deb holds both programs, the desktop entry, icons and manual pages"
