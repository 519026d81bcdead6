#!/usr/bin/env bash
# Runs one libFuzzer target for a while: bash scripts/fuzz.sh <name> [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; secs="${2:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DWM_FUZZ=ON -DWM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j5 --target "fuzz_$name"
mkdir -p "build-fuzz/corpus/$name" "build-fuzz/artifacts/$name"
# libFuzzer writes crash-, leak-, timeout- and slow-unit- files into the
# working directory unless told where: into the build tree, never the sources.
# An absolute prefix: a target that crashes while inside its temporary
# directory would otherwise write the file there, or nowhere.
# An input that runs 5 s or needs 1 GiB counts as a finding, as a hang would.
exec "build-fuzz/fuzz/fuzz_$name" -max_total_time="$secs" -timeout=5 -rss_limit_mb=1024 \
  -artifact_prefix="$PWD/build-fuzz/artifacts/$name/" \
  "build-fuzz/corpus/$name" "fuzz/corpus/$name"
