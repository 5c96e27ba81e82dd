#!/usr/bin/env bash
# The engine on the null back end: start-up, one frame and shutdown run on a
# platform that does nothing, and the program ends as every run ends.
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$VELTRANE_DATA/Shaders" "$VELTRANE_DATA/Models" "$folder/"
cd "$folder"
status=0
timeout 60 "$VELTRANE_NULL" || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status, expected 0"; exit 1; }
for line in "Entering main loop..." "Main loop terminated!" "----> END OF DEBUG CONSOLE <----"; do
    grep -qF -- "$line" log.txt || { echo "log.txt lacks '$line':"; cat log.txt; exit 1; }
done
echo "null back end: start-up, a frame and shutdown"
