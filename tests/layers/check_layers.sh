#!/usr/bin/env bash
# The layers of the tree, checked by their includes: each directory may include headers of
# the tree only from the directories its row names, and no Qt header appears in the engine,
# the application, the resources or the fuzzers, nor in a public header of platform/ (only
# platform/ui/private/ and the layer's .cpp files see Qt). The build already fails on most
# of these, since a target finds only the headers of what it links; this also covers the
# headers that no target of their own compiles.
#
#   check_layers.sh ROOT       checks the tree at ROOT; prints each offending line
#   check_layers.sh --self-test  checks that a tree with offences fails
set -euo pipefail

# directory: the tree's directories its files may include from
rules=(
  "engine: engine platform/crt platform/os2"
  "platform: platform"
  "resources: resources platform/ui"
  "app: app engine resources platform"
  "fuzz: engine platform/base platform/profile"
)
qt_free=(engine app resources fuzz)

sources_under() {
  find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z
}

check_tree() {
  local root=$1 offences=0 rule dir allowed line name prefix ok
  for rule in "${rules[@]}"; do
    dir=${rule%%:*}
    read -r -a allowed <<<"${rule#*:}"
    while IFS= read -r -d '' file; do
      while IFS= read -r line; do
        name=${line#*\"}
        name=${name%%\"*}
        [[ $name == */* ]] || continue
        ok=0
        for prefix in "${allowed[@]}"; do
          [[ $name == "$prefix"/* ]] && ok=1
        done
        if ((ok == 0)); then
          echo "${file#"$root"/}: includes \"$name\", outside ${allowed[*]}"
          offences=$((offences + 1))
        fi
      done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(sources_under "$root/$dir")
  done

  local qt_files=()
  for dir in "${qt_free[@]}"; do
    while IFS= read -r -d '' file; do qt_files+=("$file"); done < <(sources_under "$root/$dir")
  done
  while IFS= read -r -d '' file; do
    [[ $file == "$root"/platform/ui/private/* ]] || qt_files+=("$file")
  done < <(find "$root/platform" -type f -name '*.h' -print0 2>/dev/null | sort -z)
  for file in "${qt_files[@]}"; do
    while IFS= read -r line; do
      echo "${file#"$root"/}: includes Qt: $line"
      offences=$((offences + 1))
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|Qt|qt)' "$file" || true)
  done
  return $((offences > 0))
}

self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree"/{engine,app,resources,fuzz,platform/ui/private,platform/crt}
  printf '#include "engine/a.h"\n#include "platform/crt/stream.h"\n' >"$tree/engine/a.cpp"
  printf '#include <QWidget>\n' >"$tree/platform/ui/private/w.h"
  printf '#include "platform/ui/iwindow.h"\n' >"$tree/app/a.cpp"
  check_tree "$tree" >/dev/null || { echo "self-test: a sound tree fails"; return 1; }
  local offence expected
  for offence in 'engine/b.cpp:#include "app/globals.h"' \
                 'engine/b.cpp:#include "platform/ui/iwindow.h"' \
                 'engine/b.h:#  include "resources/resource_ids.h"' \
                 'app/b.h:#include <QString>' \
                 'resources/b.cpp:#include <QtCore/QByteArray>' \
                 'platform/crt/b.h:#include <QFile>' \
                 'platform/crt/b.cpp:#include "app/globals.h"'; do
    expected=${offence%%:*}
    printf '%s\n' "${offence#*:}" >"$tree/$expected"
    if (check_tree "$tree" || true) | grep -q "^$expected: "; then
      rm "$tree/$expected"
    else
      echo "self-test: not caught: $offence"
      return 1
    fi
  done
  echo "self-test: every offence caught"
}

if [[ ${1:-} == --self-test ]]; then
  self_test
else
  check_tree "${1:?usage: check_layers.sh ROOT | --self-test}"
fi
