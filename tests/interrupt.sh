#!/bin/bash
# Ctrl+C stops a line that would never end, whatever error trap surrounds it, and the
# lines after it still run. Usage: interrupt.sh PATH-TO-TARSEL-CLI
set -u
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$cli" --plain -e 'iferr do 0 until 0 end then "trapped" end' -e '7' \
    >"$dir/out" 2>"$dir/err" &
pid=$!
sleep 1  # well after start-up, so the interrupt handler is in place
kill -INT "$pid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "still running 10 s after Ctrl+C"
    exit 1
fi
wait "$pid"
status=$?

fail=0
[ "$status" = 1 ] || { echo "exit status $status, expected 1"; fail=1; }
[ "$(cat "$dir/out")" = "7" ] || { echo "stdout: $(cat "$dir/out")"; fail=1; }
expected="DO error:  Calculation stopped at user's request."
[ "$(cat "$dir/err")" = "$expected" ] || { echo "stderr: $(cat "$dir/err")"; fail=1; }
exit "$fail"
