#!/usr/bin/env bash
# Builds Wobblemunk and starts it on the demo episode.
# Extra arguments go to the game (for instance: forcedetaillevellow).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the run directory needs: the program, its pack and its fonts.
cmake --build build -j"$(nproc)" --target wobblemunk wm_data wm_run_fonts
cd build/run
exec ./wobblemunk "$@"
