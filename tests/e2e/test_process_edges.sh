# The edges of the process: the terminal hanging up, a close signal while an
# error box waits, the X server going away, two programs sharing one folder.
source "$E2E_LIB"

fresh_folder() {
    rm -rf "${E2E_DIR:?}"/*
    copy_data
    printf '[display]\nWindowWidth=320\nWindowHeight=240\n' >"$E2E_DIR/config.ini"
}

start_xvfb

# SIGHUP (the terminal of the debug monitor closed) ends the program cleanly.
fresh_folder
e2e_launch
wait_for_window
kill -HUP "$E2E_PID"
wait_for_exit
expect_clean_end

# A close signal while an error box waits dismisses it (and the fatal box
# after it) as OK would: start-up ends as it does after OK.
fresh_folder
printf 'this is not GLSL\n' >"$E2E_DIR/Shaders/plain.glsl"
e2e_launch
wait_until "an error box" "$X11_PROBE" named Error
kill -TERM "$E2E_PID"
wait_for_exit
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after a signal at the box"
wait_for_log "ERROR: 0x"
"$X11_PROBE" named Error && fail "an error box outlived the program"

# Two programs in one folder: each line lands at the end of the file, so both
# shutdown sequences are there and no byte is a hole.
fresh_folder
e2e_launch
wait_for_window
first=$E2E_PID
(cd "$E2E_DIR" && exec "$VELTRANE_BIN" >stdout2.txt 2>stderr2.txt) &
second=$!
two_windows() { [ "$(xdotool search --name '^Veltrane$' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until "the second program's window" two_windows
wait_for_log "Entering main loop..."
kill -TERM "$first" "$second"
wait "$first" || fail "first program exit code $?"
wait "$second" || fail "second program exit code $?"
E2E_PID=""
[ "$(grep -c 'END OF DEBUG CONSOLE' "$E2E_DIR/log.txt")" -eq 2 ] || fail "not both shutdown sequences"
[ "$(tr -d '\000' <"$E2E_DIR/log.txt" | wc -c)" -eq "$(wc -c <"$E2E_DIR/log.txt")" ] || fail "NUL bytes in log.txt"

# The X server going away during play: a line says so, the shutdown lines
# that need no display follow, exit code 0.
fresh_folder
e2e_launch
wait_for_window
kill "$XVFB_PID"
XVFB_PID=""
wait_for_exit
expect_clean_end
log_lines | grep -qx "The display \"$DISPLAY\" was lost." || fail "no display-lost line"
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown lines"
pass
