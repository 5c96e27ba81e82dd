# Another X program destroys the window while a demo records: the game ends
# as after a close request (exit code 0, the shutdown lines), and the demo is
# complete: a new run plays it to its end.
source "$E2E_LIB"

CONFIG="[display]
WindowWidth=320
WindowHeight=240
[game]
Debug=1"
e2e_start "$CONFIG"
wait_until "the first frame" pixels_over 100 0 0 320 240 0 51 102
console "record lost"
wait_for_log "Recording demo Demos/lost.vdemo"
press w
"$X11_PROBE" destroy "$WINDOW_ID" || fail "the window could not be destroyed"
wait_for_exit
expect_clean_end
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown lines"
log_lines | grep -q "^Demo recorded: Demos/lost.vdemo, [0-9]* frames$" || fail "the recording did not end"

e2e_launch
wait_for_window
console "playdemo lost"
wait_for_log "Demo Demos/lost.vdemo ended after" 60
console "quit"
wait_for_exit
expect_clean_end
pass
