# The developer console in the real program with Debug on: the grave key opens
# it, "spawn cube 3" answers in green and three more cubes fall, "quit" ends
# the program cleanly.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480
[game]
Debug=1
CameraWobble=0"
sleep 0.5

press grave
sleep 0.3
# The open panel darkens the top of the view.
[ "$("$X11_PROBE" count "$WINDOW_ID" 300 100 340 140 0 51 102)" -eq 0 ] || fail "the console did not open"

xdotool type --delay 80 "spawn cube 3"
press Return
sleep 0.5
green=$("$X11_PROBE" count "$WINDOW_ID" 20 355 400 395 136 255 136)
[ "$green" -gt 20 ] || fail "no green reply ($green pixels)"
grep -q "Spawned 3" "$E2E_DIR/stdout.txt" "$E2E_DIR/log.txt" && fail "the console's reply reached the log"

# Three more entities: with the console closed, ',' twice steps the camera
# target from the player (1) past the ground (0) to the last of 13 entities;
# the debug monitor's camera line names it.
press grave
press comma comma
sleep 0.5
last=$(tr '\r' '\n' <"$E2E_DIR/stdout.txt" | grep -o 'Camera: [0-9]*' | tail -n1)
[ "$last" = "Camera: 12" ] || fail "camera line after two commas: $last"

press grave
xdotool type --delay 80 "quit"
press Return
wait_for_exit
expect_clean_end
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown lines"
pass
