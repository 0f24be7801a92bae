#!/bin/bash
# tarsel -RegServer and -UnregServer end before the window starts: they succeed where no
# display can be had, which stops the window itself before the unit table is loaded.
# Usage: regserver.sh PATH-TO-TARSEL
set -u
ulimit -c 0
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
without_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$dir" \
        XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir" \
        "$program" "$@" </dev/null
}
entry="$dir/data/applications/tarsel.desktop"
fail=0

if without_display >"$dir/window.log" 2>&1; then
    echo "the window started without a display, so this test shows nothing"
    exit 1
fi

without_display -RegServer >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" = 0 ] || { echo "-RegServer: exit status $status: $(cat "$dir/err")"; fail=1; }
grep -q "^Registered Tarsel" "$dir/out" || { echo "-RegServer said: $(cat "$dir/out")"; fail=1; }
grep -qxF "Exec=$(realpath "$program") %f" "$entry" || { echo "entry: $(cat "$entry")"; fail=1; }
[ -f "$dir/data/mime/packages/tarsel.xml" ] || { echo "no document type"; fail=1; }

without_display -UnregServer >"$dir/out" 2>"$dir/err"
status=$?
[ "$status" = 0 ] || { echo "-UnregServer: exit status $status: $(cat "$dir/err")"; fail=1; }
[ ! -e "$entry" ] || { echo "the entry is still there"; fail=1; }
exit $fail
