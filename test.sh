#!/usr/bin/env bash
# Builds and runs every test headless: once in a normal build, then again
# under AddressSanitizer + UndefinedBehaviorSanitizer. Fuzz corpora are
# replayed as tests in both builds.
set -uo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh || exit 1

export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
JOBS="$(nproc)"

run() {
  local dir="$1"; shift
  echo "== configure $dir"
  cmake -S . -B "$dir" "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  echo "== build $dir"
  cmake --build "$dir" -j"$JOBS" >"$dir.build.log" 2>&1 || { tail -n 80 "$dir.build.log"; return 1; }
  echo "== test $dir"
  local rc=0
  ctest --test-dir "$dir" -j"$JOBS" --output-on-failure --timeout 600 >"$dir.test.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -n 400 "$dir.test.log"
  else
    sed -n '/tests passed, /,$p' "$dir.test.log"
  fi
  return "$rc"
}

status=0
mkdir -p build build-asan
run build -DCMAKE_BUILD_TYPE=Release || status=1
run build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWM_SANITIZE=ON -DWM_BUILD_BENCH=OFF || status=1
if [ "$status" -eq 0 ]; then echo "All test runs passed."; else echo "Some test run failed."; fi
exit "$status"
