#!/usr/bin/env bash
# Builds the Release configuration (what bench/run builds), every target, warnings as errors: an
# optimiser's warning that only -O3 shows cannot stop the benchmarks unnoticed.
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-release -j "${TW_JOBS:-2}"
echo "Release build done"
