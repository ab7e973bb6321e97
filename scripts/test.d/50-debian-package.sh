#!/usr/bin/env bash
# The Debian package: built with cpack from the Release build (installed below /usr), then
# installed into a fresh Debian 12 made with debootstrap, where the programs must start, find
# their program data, and write the sample packages to the demo Flashpod. The installation is
# skipped, with the reason, when not run as root or when no Debian mirror can be reached.
set -euo pipefail
cd "${TW_SOURCE_DIR:?}"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
cmake --build build-release -j "${TW_JOBS:-2}"
rm -f build-release/tailwright_*.deb
(cd build-release && cpack -G DEB > cpack.log 2>&1) || { cat build-release/cpack.log; exit 1; }
deb=$(ls build-release/tailwright_*.deb)
echo "built $deb"
dpkg-deb --field "$deb" Depends

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing it into a fresh Debian 12 needs root"
    exit 0
fi
mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
root=$(mktemp -d /var/tmp/tw-debian.XXXXXX)
trap 'rm -rf --one-file-system "$root"' EXIT
echo "-- debootstrap bookworm from $mirror"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.log" 2>&1; then
    tail -n 5 "$root.log"
    rm -f "$root.log"
    echo "skipped: debootstrap could not make a Debian 12 (is a Debian mirror reachable?)"
    exit 0
fi
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/tailwright.deb"
in_debian() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
echo "-- apt-get install ./tailwright.deb"
in_debian env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/tailwright.deb \
    > "$root/tmp/install.log" 2>&1 || { cat "$root/tmp/install.log"; exit 1; }
in_debian tailwright --version
in_debian tailwright-cli --version
in_debian test -f /usr/share/applications/tailwright.desktop
in_debian test -f /usr/share/icons/hicolor/scalable/apps/tailwright.svg
in_debian test -f /usr/share/tailwright/KAVO.AVI
in_debian tailwright-cli write --demo --add "/usr/share/tailwright/Sample Boot/BOOT.ADD" --yes
in_debian tailwright-cli info --demo | grep -q BOOT
# The eject service's module is found where the package put it (there is no bus here to eject with).
in_debian tailwright-cli --verbose eject /tmp > "$root/tmp/eject.log" 2>&1 || true
grep -q "Could not eject" "$root/tmp/eject.log" || { cat "$root/tmp/eject.log"; exit 1; }
if grep -q "cannot be loaded" "$root/tmp/eject.log"; then cat "$root/tmp/eject.log"; exit 1; fi
echo "the package installs and runs on a fresh Debian 12"
