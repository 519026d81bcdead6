#!/usr/bin/env bash
# Fails on any include that points against the layers:
#   platform <- Engine (Core <- Graphics, Sound <- Interface <- Shell)
#   <- world <- play <- menus
# and on SDL, curl, OpenSSL, TurboJPEG or libopenmpt included outside
# platform/ (tools, tests, benchmarks and fuzz targets may use them).
set -uo pipefail
cd "$(dirname "$0")/.."

# The project folders each room may include from (besides its own).
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    Engine/Core) echo "platform Engine/Core" ;;
    Engine/Graphics) echo "platform Engine/Core Engine/Graphics" ;;
    Engine/Sound) echo "platform Engine/Core Engine/Sound" ;;
    Engine/Interface) echo "platform Engine/Core Engine/Graphics Engine/Sound Engine/Interface" ;;
    Engine/Shell) echo "platform Engine/Core Engine/Graphics Engine/Sound Engine/Interface Engine/Shell" ;;
    world) echo "platform Engine world" ;;
    play) echo "platform Engine world play" ;;
    menus) echo "platform Engine world play menus" ;;
  esac
}

room_of() {
  case "$1" in
    platform/*) echo platform ;;
    Engine/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    world/*) echo world ;;
    play/*) echo play ;;
    menus/*) echo menus ;;
  esac
}

bad=0
while IFS= read -r file; do
  room=$(room_of "$file")
  [ -n "$room" ] || continue
  ok=$(allowed "$room")
  while IFS= read -r line; do
    inc=$(sed -E 's/^[0-9]+:\s*#\s*include\s*"([^"]+)".*/\1/' <<<"$line")
    case "$inc" in platform/* | Engine/* | world/* | play/* | menus/*) ;; *) continue ;; esac
    fine=0
    for prefix in $ok; do
      case "$inc" in "$prefix"/*) fine=1 ;; esac
    done
    if [ "$fine" -eq 0 ]; then
      echo "$file:${line%%:*}: $room may not include \"$inc\""
      bad=1
    fi
  done < <(grep -n -E '^\s*#\s*include\s*"' "$file")
done < <(git ls-files -co --exclude-standard -- platform Engine world play menus app | grep -E '\.(h|hpp|cpp|cc)$')

libs='#\s*include\s*[<"](SDL2?/|SDL[_a-z]*\.h|curl/|openssl/|turbojpeg\.h|libopenmpt/)'
while IFS= read -r hit; do
  echo "$hit: only platform/ includes this library"
  bad=1
done < <(git grep -n -E "$libs" -- Engine world play menus app 2>/dev/null)

if [ "$bad" -ne 0 ]; then
  echo "Layer check failed."
  exit 1
fi
echo "Layer check passed."
