#!/usr/bin/env bash
# Every mutable data symbol (nm types B, D, b, d) of the game's libraries
# must be named, with its owner and why it stays, in scripts/mutable-globals.txt.
# A new global fails here until it is given a record to live in or a line there.
#   check-globals.sh <build dir> [--list]
set -uo pipefail
build="$1"
list_only="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
allowed="$here/mutable-globals.txt"
libs="engine_core engine_graphics engine_sound engine_interface engine_shell world play menus"

found=$(mktemp)
trap 'rm -f "$found"' EXIT
for l in $libs; do
  a="$build/libwm_$l.a"
  [ -f "$a" ] || { echo "missing $a (build first)"; exit 1; }
  nm -C "$a" | awk -v lib="$l" '$2 ~ /^[BDbd]$/ { $1=""; $2=""; sub(/^  /, ""); print lib "\t" $0 }'
done | sort -u >"$found"

if [ "$list_only" = "--list" ]; then
  cat "$found"
  echo "$(wc -l <"$found") mutable data symbols"
  exit 0
fi

# The list: "<library><TAB><symbol><TAB><why>"; lines starting with # are comments.
known=$(grep -v '^#' "$allowed" | awk -F'\t' 'NF >= 2 { print $1 "\t" $2 }' | sort -u)
extra=$(comm -23 "$found" <(printf '%s\n' "$known"))
if [ -n "$extra" ]; then
  echo "Mutable data symbols with no owner named in scripts/mutable-globals.txt:"
  printf '%s\n' "$extra" | sed 's/^/  /'
  echo "Fold each into the record that owns it, or add a line saying why it stays."
  exit 1
fi
echo "Mutable globals check passed ($(wc -l <"$found") symbols, each named)."
