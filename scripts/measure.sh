#!/usr/bin/env bash
# The whole program, measured (run by hand; not part of the tests): the real
# game on its main menu and in play, beside the bare SDL peer program
# (bench/peer/sdl_peer.cpp), in the same run and on the same displays:
# headless (SDL's dummy video), and on an Xvfb display without a GPU,
# windowed and full screen. For each: CPU of all threads in per cent of one
# core, resident memory (VmRSS, and its anonymous, file-backed and shared
# parts), frames per second, time from start to the first frame shown.
# Then the presenter benchmark on the same displays.
#
#   bash scripts/measure.sh [seconds]     (default 10 s each)
#
# "menu": a settings file (window or full screen) is written, so the game
# starts on its main menu and idles there. "play": the same start, then the
# keys a player would press: New game, two heroes with their own lives,
# stage 1, both heroes walking to and fro, jumping and blowing bubbles
# while it is measured.
#
# Frames are counted, and the keys played, by a small library preloaded
# into both programs (bench/peer/frameprobe.c). Sound is SDL's dummy driver
# in both, so the figures are the display's and the loop's alone.
set -euo pipefail
cd "$(dirname "$0")/.."
SECS="${1:-10}"
ROOT="$PWD"
BUILD="$ROOT/build"

bash scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DWM_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j5 --target wobblemunk wm_data wm_run_fonts bench_present bench_sdl_peer wm_frameprobe \
  >/dev/null

PROBE="$BUILD/bench/libwm_frameprobe.so"
PEER="$BUILD/bench/bench_sdl_peer"
WORK="$(mktemp -d /tmp/wm-measure.XXXXXX)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own, so that nothing else draws on it meanwhile.
DISP=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISP=":$n"; break; fi
done
[ -n "$DISP" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done

TCK=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
probe() { sed -n 's/^first \([0-9.]*\) frames \([0-9]*\).*/\1 \2/p' "$1" 2>/dev/null || true; }

# SDL scancodes of the keys played.
K_RIGHT=79 K_LEFT=80 K_DOWN=81 K_UP=82 K_RETURN=40 K_SPACE=44 K_A=4 K_D=7 K_W=26 K_LSHIFT=225
PLAY_FROM=18  # seconds after the first frame: in play by then, heroes moving
KEYS=""
key() { KEYS="$KEYS $1:$2:1 $(awk -v t="$1" 'BEGIN { print t + 0.12 }'):$2:0"; }
hold() { KEYS="$KEYS $1:$3:1 $2:$3:0"; }
play_keys() {
  KEYS="4.0:@40,40"  # the pointer off every button, so the keys choose
  key 6.0 $K_DOWN; key 6.6 $K_RETURN                     # New game
  key 9.0 $K_DOWN; key 9.4 $K_DOWN; key 9.8 $K_RETURN    # two heroes, own lives
  key 15.0 $K_SPACE; key 16.0 $K_SPACE                   # "press any key"
  local t=$PLAY_FROM end=$((PLAY_FROM + SECS + 30))
  while [ "$t" -lt "$end" ]; do
    hold "$t.0" "$t.8" $K_LEFT; hold "$t.0" "$t.8" $K_A
    hold "$t.9" "$((t + 1)).7" $K_RIGHT; hold "$t.9" "$((t + 1)).7" $K_D
    key "$t.3" $K_SPACE; key "$t.4" $K_LSHIFT
    if [ $((t % 4)) -eq 0 ]; then key "$((t + 1)).2" $K_UP; key "$((t + 1)).3" $K_W; fi
    t=$((t + 2))
  done
  # In time order, as the probe takes them.
  KEYS=$(tr ' ' '\n' <<<"$KEYS" | grep . | sort -t: -k1,1g | tr '\n' ' ')
}
play_keys

# measure <label> <what: game|peer> <display: dummy|x> <full: 0|1> <state: menu|play|->
measure() {
  local label="$1" what="$2" disp="$3" full="$4" state="$5"
  local dir="$WORK/$label-$what-$state"
  mkdir -p "$dir"
  local env=(SDL_AUDIODRIVER=dummy WM_PROBE_FILE="$dir/probe" LD_PRELOAD="$PROBE")
  [ "$state" = play ] && env+=(WM_PROBE_KEYS="$KEYS")
  if [ "$disp" = dummy ]; then env+=(SDL_VIDEODRIVER=dummy); else env+=(DISPLAY="$DISP"); fi
  local cmd
  if [ "$what" = game ]; then
    cp -r "$BUILD/run/." "$dir/"
    printf '[Settings]\nFullscreen = %s\n' "$full" >"$dir/Wobblemunk.ini"
    env+=(XDG_RUNTIME_DIR="$dir")
    cmd=(./wobblemunk)
  else
    cmd=("$PEER")
    [ "$full" = 1 ] && cmd+=(full)
  fi
  local start
  start=$(date +%s.%N)
  (cd "$dir" && exec env "${env[@]}" "${cmd[@]}" >"$dir/out.txt" 2>&1) &
  local pid=$!
  # The first frame, then a second to settle (the game is still loading).
  local first=""
  for _ in $(seq 300); do
    read -r first _ <<<"$(probe "$dir/probe")" || true
    if [ -n "$first" ] && [ "$first" != "0.000000" ]; then break; fi
    first=""
    sleep 0.05
  done
  sleep 2
  if [ "$state" = play ]; then
    # Until the stage runs and the heroes move.
    local waited=0
    until grep -q "Game started" "$dir/Log.txt" 2>/dev/null && \
          awk -v s="$first" -v p="$PLAY_FROM" 'BEGIN { exit !(systime() - s > p + 2) }'; do
      sleep 0.5; waited=$((waited + 1))
      [ "$waited" -lt 240 ] || { echo "$label: the game never started" >&2; break; }
    done
  fi
  local t0 f0 t1 f1 c0 c1
  c0=$(cpu_ticks "$pid"); read -r _ f0 <<<"$(probe "$dir/probe")"; t0=$(date +%s.%N)
  sleep "$SECS"
  c1=$(cpu_ticks "$pid"); read -r _ f1 <<<"$(probe "$dir/probe")"; t1=$(date +%s.%N)
  local rss threads parts
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  parts=$(awk '/RssAnon|RssFile|RssShmem/ {printf "%s%.1f", (n++ ? "/" : ""), $2 / 1024}' "/proc/$pid/status")
  threads=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local path="SDL renderer"
  if [ "$what" = game ]; then path=$(sed -n 's/^Presenter: //p' "$dir/Log.txt" | cut -c1-60); fi
  awk -v l="$label" -v w="$what $state" -v pa="$parts" -v c0="$c0" -v c1="$c1" -v tck="$TCK" -v t0="$t0" -v t1="$t1" \
      -v f0="$f0" -v f1="$f1" -v rss="$rss" -v th="$threads" -v st="$start" -v fi="${first:-0}" -v p="$path" '
    BEGIN {
      secs = t1 - t0
      ttf = (fi > 0) ? sprintf("%6.0f ms", (fi - st) * 1000) : "    none"
      printf "%-22s %-10s %6.1f %%  %6.1f MB  %-15s %5.1f fps  %s  %3d threads  %s\n", l, w,
             100 * (c1 - c0) / tck / secs, rss / 1024, pa, (f1 - f0) / secs, ttf, th, p
    }'
}

echo "${SECS} s each; CPU of all threads in % of one core; RSS = VmRSS, then anonymous/file/shared MB."
echo "where                  prog          CPU        RSS   anon/file/shm     fps  first frame  threads  path"
for row in "headless:dummy:0" "Xvfb-windowed-800x600:x:0" "Xvfb-full-1280x1024:x:1"; do
  IFS=: read -r label disp full <<<"$row"
  measure "$label" game "$disp" "$full" menu
  measure "$label" game "$disp" "$full" play
  measure "$label" peer "$disp" "$full" -
done

echo
echo "Presenting one frame (ms per frame; 'idle' = the same frame again, 'all new' = every pixel changed, 'play' = a small span near the left of most rows):"
echo "headless:"
SDL_VIDEODRIVER=dummy "$BUILD/bench/bench_present" --benchmark_min_time=2 2>/dev/null | grep BM_ || true
echo "Xvfb $DISP, 1280x1024:"
DISPLAY="$DISP" "$BUILD/bench/bench_present" --benchmark_min_time=2 2>/dev/null | grep BM_ || true
