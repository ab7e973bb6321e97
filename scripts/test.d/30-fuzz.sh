#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a short, bounded time. Each starts
# from a working corpus in build-fuzz/corpus/<name>, made of the committed corpus fuzz/corpus/<name>
# (see scripts/fuzz-refresh-corpora.sh), the seeds written by the tests' fixture builders (the
# normal build in build/ made the seed programs) and the inputs that once found a fault
# (fuzz/regressions/<name>); what the run finds goes there, never into the repository.
# TW_FUZZ_SECONDS sets the time per harness (default 20); TW_FUZZ_HARNESSES, when set, names the
# harnesses to run (default: all).
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
seconds=${TW_FUZZ_SECONDS:-20}

compgen -G "fuzz/*_fuzzer.cpp" > /dev/null || { echo "no harnesses"; exit 0; }
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON > /dev/null
cmake --build build-fuzz -j "${TW_JOBS:-2}"

harnesses=${TW_FUZZ_HARNESSES:-$(for harness in build-fuzz/bin/fuzz_*; do echo "${harness##*/fuzz_}"; done)}
mkdir -p build-fuzz/findings
for name in $harnesses; do
    harness=build-fuzz/bin/fuzz_$name
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    for committed in "fuzz/corpus/$name" "fuzz/regressions/$name"; do
        if [ -d "$committed" ]; then
            cp -f "$committed"/* "$corpus"/ 2>/dev/null || true
        fi
    done
    if [ -x "build/bin/${name}_seeds" ]; then
        "build/bin/${name}_seeds" "$corpus"
    fi
    echo "-- fuzz_$name for ${seconds}s from $(find "$corpus" -type f | wc -l) inputs"
    log=build-fuzz/findings/$name.log
    if ! "$harness" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix=build-fuzz/findings/"$name"- -print_final_stats=1 > "$log" 2>&1; then
        cat "$log"
        echo "fuzz_$name found a fault; the input is in build-fuzz/findings/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$log" || tail -n 3 "$log"
done
