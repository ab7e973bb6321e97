#!/usr/bin/env bash
# Keeps the Windows side buildable: compiles every *_windows.cpp of platform/ and engine/ with Debian's
# mingw-w64 cross compiler, warnings as errors. Files that need Qt cannot be checked here (Debian
# has no Qt for mingw), so the Windows files are kept free of Qt. The files of platform/qt/ are
# compiled with UNICODE defined, as Qt defines it for the targets that link it.
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"
# The posix-threads variant: the program's own threads (jobs off the window's thread) use the
# standard library's threads and mutexes, as they do with every Windows compiler Qt supports.
compiler=${TW_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}

command -v "$compiler" > /dev/null || {
    echo "$compiler is missing (Debian package g++-mingw-w64-x86-64-posix, listed in scripts/deps/windows.txt)" >&2
    exit 1
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count=0
while IFS= read -r -d '' source; do
    defines=(-DNOMINMAX -DWIN32_LEAN_AND_MEAN)
    case "$source" in platform/qt/*) defines+=(-DUNICODE -D_UNICODE) ;; esac
    echo "-- $source"
    "$compiler" -std=c++20 -Wall -Wextra -Werror "${defines[@]}" -I. -c "$source" -o "$out/object.o"
    count=$((count + 1))
done < <(find platform engine -name '*_windows.cpp' -print0 | sort -z)
echo "$count Windows files compiled"
