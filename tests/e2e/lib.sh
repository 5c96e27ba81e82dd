# Helpers for end-to-end tests: a private Xvfb display, the real program in a
# scratch folder with the data it reads, and real X input through xdotool.
# Each test script sources this file and calls e2e_start with its config.ini.

set -euo pipefail

# The program's sound goes to OpenAL Soft's null driver (mixed, never played)
# unless a test asks for another: the machine may have no sound card.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

E2E_DIR=$(mktemp -d /tmp/veltrane-e2e-XXXXXX)
E2E_PID=""
XVFB_PID=""

e2e_cleanup() {
    [ -n "$E2E_PID" ] && kill -KILL "$E2E_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$E2E_DIR/log.txt" ]; then echo "--- log.txt" >&2; cat "$E2E_DIR/log.txt" >&2; fi
    exit 1
}

start_xvfb() {
    local fifo="$E2E_DIR/display"
    rm -f "$fifo"
    # -noreset: the server would otherwise reset whenever its last client
    # leaves, and a program connecting just then finds no display. -r: no
    # key repeat; on a loaded machine the server may see a typed key's release
    # late and repeat it, turning "writeconfig" into "wriiteconfig" or opening
    # the console twice.
    Xvfb -displayfd 3 -noreset -r -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    [ -s "$fifo" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$fifo")"
}

# copy_data: what the program reads, into the scratch folder, without what
# a game played in data/ leaves there (log.txt, screenshots, saves and best
# times, demos other than the shipped one).
copy_data() {
    cp -r "$VELTRANE_DATA"/. "$E2E_DIR"/
    rm -rf "$E2E_DIR/log.txt" "$E2E_DIR/Screenshots" "$E2E_DIR/Saves"
    find "$E2E_DIR/Demos" -type f ! -name tour.vdemo -delete
}

# e2e_start CONFIG_TEXT: starts the program in the scratch folder and waits
# for its window; stdout and stderr go to stdout.txt and stderr.txt.
e2e_start() {
    start_xvfb
    copy_data
    printf '%s\n' "$1" >"$E2E_DIR/config.ini"
    e2e_launch
    wait_for_window
}

# e2e_launch: starts the program in the scratch folder as it stands.
e2e_launch() {
    (cd "$E2E_DIR" && exec "$VELTRANE_BIN" >stdout.txt 2>stderr.txt) &
    E2E_PID=$!
}

# Searches again after a failed search too: SDL opens and closes a helper
# window while it sets up OpenGL, and a search that meets it as it goes ends
# with BadWindow.
wait_for_window() {
    WINDOW_ID=""
    for _ in $(seq 100); do
        WINDOW_ID=$(xdotool search --name '^Veltrane$' 2>/dev/null | head -n1) || true
        [ -n "$WINDOW_ID" ] && break
        sleep 0.2
    done
    [ -n "$WINDOW_ID" ] || fail "no window"
    wait_for_log "Entering main loop..."
}

# wait_for_log TEXT [SECONDS]: waits until log.txt holds TEXT, 10 s unless told.
wait_for_log() {
    for _ in $(seq $((${2:-10} * 20))); do
        grep -qF "$1" "$E2E_DIR/log.txt" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "log.txt never got: $1"
}

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, for at most
# E2E_WAIT seconds (30 unless set: a sanitised build on a loaded machine is
# slow), every E2E_POLL seconds (0.05); a wait that runs out fails with what it
# waited for.
wait_until() {
    local what=$1 limit=${E2E_WAIT:-30}
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $limit s for $what"
        sleep "${E2E_POLL:-0.05}"
    done
}

# pixels_over MIN X0 Y0 X1 Y1 R G B, pixels_under MAX ...: more than MIN
# (fewer than MAX) pixels of that colour in the window's box.
pixels_over() {
    local least=$1
    shift
    [ "$("$X11_PROBE" count "$WINDOW_ID" "$@")" -gt "$least" ]
}
pixels_under() {
    local most=$1
    shift
    [ "$("$X11_PROBE" count "$WINDOW_ID" "$@")" -lt "$most" ]
}

# frame_barrier: F12, then the log line of its screenshot: every input sent
# before it has been taken by a frame that has since been drawn and shown.
frame_barrier() {
    local before
    before=$(grep -c "Screenshot saved to" "$E2E_DIR/log.txt" || true)
    press F12
    wait_until "the screenshot line after F12" screenshot_lines_over "$before"
}
screenshot_lines_over() {
    [ "$(grep -c "Screenshot saved to" "$E2E_DIR/log.txt")" -gt "$1" ]
}

# camera_line_is N: the debug monitor's newest camera line names target N.
camera_line_is() {
    [ "$(tr '\r' '\n' <"$E2E_DIR/stdout.txt" | grep -o 'Camera: [0-9]*' | tail -n1)" = "Camera: $1" ]
}

# wait_for_exit: waits for the program to end; sets EXIT_CODE.
wait_for_exit() {
    for _ in $(seq 200); do
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$E2E_PID" 2>/dev/null && fail "program still running"
    EXIT_CODE=0
    wait "$E2E_PID" || EXIT_CODE=$?
    E2E_PID=""
}

still_running() {
    kill -0 "$E2E_PID" 2>/dev/null
}

# Holds each key long enough to span a frame even in a slow (sanitised)
# build: a tap inside one frame's intake does not count as a press.
press() {
    for key in "$@"; do
        xdotool keydown "$key"
        sleep 0.2
        xdotool keyup "$key"
        sleep 0.2
    done
}

# console LINE: opens the console (Debug on), submits LINE and closes it.
console() {
    press grave
    xdotool type --delay 40 "$1"
    press Return grave
}

# The log without its "[HH:MM:SS] " stamps.
log_lines() {
    sed -E 's/\[[0-9]{2}:[0-9]{2}:[0-9]{2}\] //g' "$E2E_DIR/log.txt"
}

expect_clean_end() {
    [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
    [ "$(log_lines | tail -n1)" = "----> END OF DEBUG CONSOLE <----" ] || fail "last log line: $(log_lines | tail -n1)"
}

pass() {
    echo "PASS: $(basename "$0")"
}
