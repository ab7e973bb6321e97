#!/usr/bin/env bash
# Takes the README's screenshot of the window (docs/screenshot.png): the program under a virtual
# display (Xvfb), with settings of its own that list the sample packages; the drive button is
# clicked, the demo Flashpod chosen and a sample assigned (xdotool), so that the picture shows the
# program at work. Needs a build in build/ and the packages of scripts/deps/desktop.txt. SCALE=2
# takes it at 200 %.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=${1:-docs/screenshot.png}
scale=${SCALE:-1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_CONFIG_HOME/VEXA" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The demo Flashpod with a sample written to it, and the sample folder as the Custom Data folder.
build/bin/tailwright-cli write --demo --add "build/bin/Sample Boot/BOOT.ADD" --yes 2> /dev/null
cat > "$XDG_CONFIG_HOME/VEXA/Tailwright.conf" <<CONF
[Common]
ID=3
CusPath=$PWD/build/bin
CONF
mkdir -p "$(dirname "$out")"
export QT_SCALE_FACTOR=$scale
export scale
xvfb-run -a -s "-screen 0 $((1100 * scale))x$((720 * scale))x24" bash -c '
    # Where the controls of the form are at 100 % (the window centres itself on the screen).
    click() { xdotool mousemove $(($1 * scale)) $(($2 * scale)) click 1; sleep 1.5; }
    build/bin/tailwright &
    program=$!
    sleep 4
    click 360 210          # the drive button
    xdotool key End Return # the demo Flashpod, the last row of the chooser
    sleep 2
    click 530 318          # Sample Dance in the package list
    click 452 418          # "<"
    import -window root "$0"
    kill "$program"
' "$out" 2> /dev/null
echo "screenshot: $out"
