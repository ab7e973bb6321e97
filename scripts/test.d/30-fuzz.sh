#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a short, bounded time on seeds
# written by the tests' fixture builders (the normal build in build/ made the seed programs).
# TW_FUZZ_SECONDS sets the time per harness (default 20).
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
seconds=${TW_FUZZ_SECONDS:-20}

compgen -G "fuzz/*_fuzzer.cpp" > /dev/null || { echo "no harnesses"; exit 0; }
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON > /dev/null
cmake --build build-fuzz -j "${TW_JOBS:-2}"

for harness in build-fuzz/bin/fuzz_*; do
    name=${harness##*/fuzz_}
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    if [ -x "build/bin/${name}_seeds" ]; then
        "build/bin/${name}_seeds" "$corpus"
    fi
    # Inputs that once found a fault stay in the corpus as regression cases.
    if [ -d "fuzz/regressions/$name" ]; then
        cp -f fuzz/regressions/"$name"/* "$corpus"/ 2>/dev/null || true
    fi
    echo "-- fuzz_$name for ${seconds}s"
    mkdir -p build-fuzz/findings
    log=build-fuzz/findings/$name.log
    if ! "$harness" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix=build-fuzz/findings/"$name"- -print_final_stats=1 > "$log" 2>&1; then
        cat "$log"
        echo "fuzz_$name found a fault; the input is in build-fuzz/findings/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$log" || tail -n 3 "$log"
done
