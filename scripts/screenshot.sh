#!/usr/bin/env bash
# Takes the README's screenshot of the window (docs/screenshot.png, or the file named) at the end
# of a whole use of the program (tests/window/whole_use.py): on a virtual display with an
# accessibility bus, in a home of its own, the demo Flashpod is opened, sample packages are
# dragged onto it and one into the trash, the edits are written, and the Flashpod must then hold
# what the window showed; the exit status says whether it did. Needs a build in build/ and the
# packages of scripts/deps/desktop.txt. SCALE=2 takes it at 200 %.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=${1:-docs/screenshot.png}
scale=${SCALE:-1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR=$scale TW_SCALE=$scale
mkdir -p "$XDG_CONFIG_HOME/VEXA" "$XDG_RUNTIME_DIR" "$(dirname "$out")"
chmod 700 "$XDG_RUNTIME_DIR"
# The samples are the Custom Data folder.
cat > "$XDG_CONFIG_HOME/VEXA/Tailwright.conf" <<CONF
[Common]
ID=3
CusPath=$PWD/build/bin
CONF

xvfb-run -a -s "-screen 0 $((1100 * scale))x$((720 * scale))x24" dbus-run-session -- bash -c '
    # The accessibility bus runs before the program starts, so that the program joins it.
    /usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0)"
    build/bin/tailwright /Embedding &
    program=$!
    status=0
    /usr/bin/python3 tests/window/whole_use.py build/bin "$0" || status=$?
    kill "$program" 2> /dev/null || true
    wait "$program" 2> /dev/null || true
    exit $status
' "$out" 2> >(grep -v -e "dbus-daemon" -e "SpiRegistry" >&2)
echo "screenshot: $out"
