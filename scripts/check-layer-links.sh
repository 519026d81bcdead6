#!/usr/bin/env bash
# Links every layer's library whole as a shared object against the layers
# below it with no symbol left undefined (the wm_linkcheck_<name> targets of
# cmake/WmGame.cmake). A call that reaches up, or out of its layers, shows
# as an undefined reference here.
#   check-layer-links.sh <build dir> <name>...
set -uo pipefail
build="$1"
shift

bad=0
for name in "$@"; do
  if out=$(cmake --build "$build" --target "wm_linkcheck_$name" 2>&1); then
    echo "$name: links alone"
  else
    echo "$name: does not link against the layers below it:"
    grep -E "in function|undefined reference|error:" <<<"$out" | sed 's/^/  /' | head -n 60
    bad=1
  fi
done

if [ "$bad" -ne 0 ]; then
  echo "Layer link check failed."
  exit 1
fi
echo "Layer link check passed."
