#!/usr/bin/env bash
# Refreshes the committed corpora fuzz/corpus/<name>/ that CI's fuzzing stage starts from: runs
# each harness (or only those named as arguments) for TW_FUZZ_SECONDS (default 300) through
# scripts/test.d/30-fuzz.sh, one harness at a time, then keeps the smallest set of its working
# corpus that covers as much (libFuzzer's -merge=1) in place of the committed one. Needs the seed
# programs of a normal build in build/. Review the change in size before committing it: a corpus
# stays at a few hundred KB at most.
set -euo pipefail
cd "${TW_SOURCE_DIR:-$(dirname "$0")/..}"
export TW_SOURCE_DIR=$PWD

TW_FUZZ_SECONDS=${TW_FUZZ_SECONDS:-300} TW_FUZZ_HARNESSES="$*" bash scripts/test.d/30-fuzz.sh
harnesses=${*:-$(for harness in build-fuzz/bin/fuzz_*; do echo "${harness##*/fuzz_}"; done)}
for name in $harnesses; do
    merged=build-fuzz/merged/$name
    rm -rf "$merged"
    mkdir -p "$merged"
    build-fuzz/bin/fuzz_"$name" -merge=1 -rss_limit_mb=2048 -timeout=10 "$merged" build-fuzz/corpus/"$name" \
        > build-fuzz/findings/"$name"-merge.log 2>&1
    rm -rf fuzz/corpus/"$name"
    mkdir -p fuzz/corpus/"$name"
    cp "$merged"/* fuzz/corpus/"$name"/
    echo "fuzz/corpus/$name: $(find fuzz/corpus/"$name" -type f | wc -l) inputs, $(du -sk fuzz/corpus/"$name" | cut -f1) KB"
done
