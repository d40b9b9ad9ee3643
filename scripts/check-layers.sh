#!/usr/bin/env bash
# Checks that no include in src/ runs back up the layers of src/layers.txt: a file of a layer
# may include its own folder's headers and those of the layers on the lines above its own,
# nothing of a sibling on its line, nothing of a layer below, and nothing by "../". Names
# every include that breaks this (file, line, include) and fails; a folder of src/ that is
# no layer of the table fails too. The build enforces the same (cmake/ZfsLayers.cmake);
# this tells it without a build, with every offence at once.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(find src -mindepth 2 -type f -regextype posix-extended \
  -regex '.*\.(h|hh|hpp|c|cc|cpp|cxx|inc|ipp)' | LC_ALL=C sort)

folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f ')

((${#sources[@]})) || exit 0
awk -v folders="$folders" '
  BEGIN { levels = 0 }
  # The table: one line a level, lowest first; "#" starts a comment.
  FNR == NR {
    sub(/#.*/, "")
    if (NF == 0) next
    for (i = 1; i <= NF; i++) { level[$i] = levels; names[levels] = names[levels] " " $i "/" }
    levels++
    next
  }
  FNR == 1 {
    split(FILENAME, parts, "/")
    own = parts[2]
    if (!(own in level)) nextfile
    may = ""
    for (i = 0; i < level[own]; i++) may = may names[i]
    may = may " " own "/"
  }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    text = $0
    sub(/^[ \t]*#[ \t]*/, "#", text)
    sub(/[ \t]*\/\/.*$/, "", text)
    target = text
    sub(/^#include[ \t]*./, "", target)
    if (target ~ /^\.\.\//) {
      printf "%s:%d: %s names a folder by ../ (name it from src/)\n", FILENAME, FNR, text
      failed = 1
      next
    }
    if (!match(target, /^[a-z0-9_]+\//)) next
    layer = substr(target, 1, RLENGTH - 1)
    if (!(layer in level) || layer == own || level[layer] < level[own]) next
    printf "%s:%d: %s runs back up (%s/ may include%s)\n", FILENAME, FNR, text, own, may
    failed = 1
  }
  END {
    n = split(folders, found, " ")
    for (i = 1; i <= n; i++) {
      if (!(found[i] in level)) {
        printf "src/%s/ is no layer of src/layers.txt\n", found[i]
        failed = 1
      }
    }
    exit failed
  }
' src/layers.txt "${sources[@]}" || {
  echo "An include runs against the layers of src/layers.txt (see above)." >&2
  exit 1
}
