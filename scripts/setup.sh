#!/usr/bin/env bash
# Sets up everything Tailwright 2 needs on a Debian machine, builds it, and then
#   run   starts the program with its bundled defaults;
#   test  runs the whole test suite: the normal build, the sanitizer build, and every stage of
#         scripts/test.d/ in name order.
# Missing Debian packages (the lists in scripts/deps/) are installed with apt-get, as root.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
mode=${1:-}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

jobs=$(nproc 2>/dev/null || echo 2)
export TW_SOURCE_DIR=$here TW_JOBS=$jobs

install_missing() {
    local wanted=() missing=() package
    mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' scripts/deps/*.txt | tr -d ' ' | sort -u)
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "== installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR [cmake options...]
build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
}

install_missing

if [ "$mode" = run ]; then
    build build
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec build/bin/tailwright
    fi
    # Without a display the window cannot open: the same work on the demo Flashpod, in the terminal.
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): writing two sample packages to the demo Flashpod in the terminal instead."
    build/bin/tailwright-cli write --demo --add "build/bin/Sample Boot/BOOT.ADD" \
        --add "build/bin/Sample Dance/DANCE.ADD" --yes
    exec build/bin/tailwright-cli info --demo
fi

echo "== build"
build build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
build build-asan -DTW_SANITIZE=ON
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
for stage in scripts/test.d/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    bash "$stage"
done
echo "== all tests passed"
