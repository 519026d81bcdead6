#!/usr/bin/env bash
# Builds Wobblemunk and starts it on the demo episode.
# Extra arguments go to the game (for instance: forcedetaillevellow).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cd build/run
exec ./wobblemunk "$@"
