#!/usr/bin/env bash
# Takes the README's picture of the window: starts tarsel under a virtual X server with
# settings of its own, types a few lines as a user would, and saves the window.
# Usage: tools/screenshot.sh [OUTPUT.png]     (default docs/window.png)
set -euo pipefail
TARSEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARSEL_ROOT/tools/setup.sh"
TARSEL_PACKAGES+=(xvfb xdotool imagemagick)
tarsel_install_packages
TARSEL_BUILD_TARGET=tarsel tarsel_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

output="$(realpath -m "${1:-$TARSEL_ROOT/docs/window.png}")"
work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 LC_ALL=C.UTF-8
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$TARSEL_ROOT/build/src/ui/tarsel" >"$work/tarsel.log" 2>&1 &
window="$(xdotool search --sync --name '^Tarsel - ' | head -1)"
xdotool windowsize --sync "$window" 760 560
xdotool windowfocus --sync "$window"
type_line() {
    xdotool type --delay 25 "$1"
    xdotool key Return
    sleep 0.2
}
type_line "<< dup * >> 'sq' sto"
type_line "12 sq"
type_line "[[1 2][3 4]] inv"
type_line "9.81_m/s^2 3_s *"
type_line "(3,4) abs"
type_line "\"Tarsel\""
type_line "<< 1 10 for j j sq next >>"
type_line "2"
xdotool type --delay 25 "sqrt"
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "saved $output"
