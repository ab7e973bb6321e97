#!/usr/bin/env bash
# Runs the Qt-free core on Windows for real: platform/ (without platform/qt/), engine/, library/ and
# their test suites, cross-built with Debian's mingw-w64 (cmake/MingwW64.cmake, linked statically)
# and run under Debian's Wine in a private prefix in the build folder, without a display. The
# suites of the layers that need Qt are not built here: Debian has no Qt for mingw.
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
build=build-windows
wine=/usr/lib/wine/wine64

[ -x "$wine" ] || { echo "$wine is missing (Debian package wine64, listed in scripts/deps/windows.txt)" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64.cmake \
    -DTW_CORE_ONLY=ON > /dev/null
cmake --build "$build" -j "${TW_JOBS:-2}"

# No display, no debug output, and neither the .NET nor the Gecko installer offered while the
# prefix is made; wineboot waits for the prefix to be ready.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$PWD/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot --init > /dev/null 2>&1
trap '/usr/lib/wine/wineserver64 -k 2> /dev/null || true' EXIT

echo "Not built for Windows, as Debian has no Qt for mingw: the suites of media/, cli/ and app/, and the tests of platform/qt/ (tests/platform/qt/)."
# The whole output of every suite, so that each skipped test's reason is in the log.
ctest --test-dir "$build" --output-on-failure -V -j "${TW_JOBS:-2}"
