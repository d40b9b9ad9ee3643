#!/usr/bin/env bash
# Runs one of the README's commands as a new user would: in a fresh minimal Debian 12
# (debootstrap --variant=minbase bookworm), on a clean copy of HEAD (git archive) with
# ../shared beside it, as root. Prints the command's exit status and exits with it.
#
#   scripts/fresh-check.sh 'CI=true bash .ci/run'
#   scripts/fresh-check.sh 'bash scripts/test.sh'
#
# Needs root and debootstrap (installed when missing). The Debian archive is the one this
# machine's apt already uses. The chroot is made anew in $ZFS_FRESH_ROOT (default
# /var/tmp/zfs-fresh) and left there for a look after the run; --keep reuses it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
if [[ ${1:-} == --keep ]]; then
  keep=true
  shift
fi
if (($# != 1)); then
  echo "usage: scripts/fresh-check.sh [--keep] 'COMMAND'" >&2
  exit 2
fi
command=$1
root=${ZFS_FRESH_ROOT:-/var/tmp/zfs-fresh}
shared=$(cd .. && pwd)/shared

if ((EUID != 0)); then
  echo "fresh-check: run as root (debootstrap and chroot need it)" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap >/dev/null
fi

# The first archive address of this machine's apt sources (deb822 or one-line form).
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
if [[ -z $mirror ]]; then
  mirror=$(sed -n 's/^deb \+\(\[[^]]*\] \+\)\?\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
fi
if [[ -z $mirror ]]; then
  echo "fresh-check: no Debian archive found in /etc/apt" >&2
  exit 2
fi

mounts=()
cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

if ! $keep || [[ ! -x $root/bin/bash ]]; then
  rm -rf "$root"
  echo "== debootstrap --variant=minbase bookworm into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"${root%/}.debootstrap.log" 2>&1 || {
    tail -n 30 "${root%/}.debootstrap.log" >&2
    exit 1
  }
fi
# The same archives as this machine (the updates and security suites too), and its resolver.
rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
[[ -f /etc/apt/sources.list ]] && cp /etc/apt/sources.list "$root/etc/apt/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== a clean copy of HEAD in $root/work/main, ../shared in $root/work/shared"
rm -rf "$root/work"
mkdir -p "$root/work/main"
git archive HEAD | tar -x -C "$root/work/main"
cp -r "$shared" "$root/work/shared"

for fs in proc sys dev dev/pts dev/shm; do
  mkdir -p "$root/$fs"
  mount --bind "/$fs" "$root/$fs"
  mounts+=("$root/$fs")
done

echo "== in the chroot: $command"
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 /bin/bash -c "cd /work/main && $command" || status=$?
echo "fresh-check: '$command' exited with status $status"
exit $status
