#!/usr/bin/env bash
# Formats the C++ sources of src, tests, bench and fuzz with the committed .clang-format.
#
#   scripts/format.sh           formats every file in place
#   scripts/format.sh --check   changes nothing; lists the files clang-format would change
#                               with their changed lines and fails when there are any
#
# Uses clang-format-14 (Debian's clang-format package) or clang-format, or $CLANG_FORMAT.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

format=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [[ -z "$format" ]]; then
  echo "format.sh: clang-format not found (install the Debian package clang-format)" >&2
  exit 2
fi

# Tracked files and new ones not yet added, but nothing that git ignores (build folders).
# Outside a git work tree (a copy made by git archive) every source of those folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files --cached --others --exclude-standard -- src tests bench fuzz; }
else
  list() { find src tests bench fuzz -type f | sort; }
fi
mapfile -t files < <(list | grep -E '\.(cpp|h)$' | while read -r file; do [[ -f "$file" ]] && echo "$file"; done)

if ! $check; then
  "$format" --style=file -i "${files[@]}"
  exit 0
fi

removedTotal=0
addedTotal=0
changed=0
for file in "${files[@]}"; do
  differences=$("$format" --style=file "$file" | diff "$file" - || true)
  [[ -z "$differences" ]] && continue
  removed=$(grep -c '^<' <<<"$differences" || true)
  added=$(grep -c '^>' <<<"$differences" || true)
  echo "$file: $removed lines would become $added"
  removedTotal=$((removedTotal + removed))
  addedTotal=$((addedTotal + added))
  changed=$((changed + 1))
done
echo "$removedTotal lines would become $addedTotal lines in $changed of ${#files[@]} files"
((changed == 0))
