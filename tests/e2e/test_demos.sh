# Demos in the real program: a session recorded with real keys and a spawn
# plays back to its last frame, timedemo reports its rate, a damaged file is
# refused with a warning and the game goes on, and quitting while recording
# leaves a complete file that a new run plays.
source "$E2E_LIB"

CONFIG="[display]
WindowWidth=640
WindowHeight=480
[game]
Debug=1
CameraWobble=0"
e2e_start "$CONFIG"
wait_until "the first frame" pixels_over 1000 0 0 640 480 0 51 102

console "record walk"
wait_for_log "Recording demo Demos/walk.vdemo"
xdotool keydown w
sleep 1 # a second of walking to record, not a wait
xdotool keyup w
console "spawn cube 5"
press space d
console "stoprecord"
wait_for_log "Demo recorded: Demos/walk.vdemo"
frames=$(log_lines | sed -n 's/^Demo recorded: Demos\/walk.vdemo, \([0-9]*\) frames$/\1/p')
[ -n "$frames" ] && [ "$frames" -gt 10 ] || fail "recorded frames: '$frames'"

console "playdemo walk"
wait_for_log "Demo Demos/walk.vdemo ended after $frames frames" 60
console "timedemo walk"
timedemo_line() { log_lines | grep -qE "^$frames frames [0-9]+\.[0-9] seconds [0-9]+\.[0-9] fps$"; }
E2E_WAIT=60 wait_until "the timedemo line" timedemo_line

head -c 200 "$E2E_DIR/Demos/walk.vdemo" >"$E2E_DIR/Demos/cut.vdemo"
console "playdemo cut"
wait_for_log "Could not play Demos/cut.vdemo: the file ends before its end mark (truncated)"
still_running || fail "a damaged demo ended the program"

console "record open"
press w w
console "quit"
wait_for_exit
expect_clean_end
log_lines | grep -q "^Demo recorded: Demos/open.vdemo" || fail "quitting did not end the recording"

e2e_launch
wait_for_window
wait_until "the first frame" pixels_over 1000 0 0 640 480 0 51 102
console "playdemo open"
wait_for_log "Demo Demos/open.vdemo ended after" 60
console "quit"
wait_for_exit
expect_clean_end
pass
