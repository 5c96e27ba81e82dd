#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in data/.
source "$(dirname "$0")/common.sh"
install_missing_packages
build build -DVELTRANE_TESTS=OFF
cd "$ROOT/data"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running under Xvfb."
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$ROOT/build/bin/veltrane"
fi
exec "$ROOT/build/bin/veltrane"
