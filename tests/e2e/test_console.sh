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
wait_until "the first frame" pixels_over 1000 0 0 640 480 0 51 102

press grave
# The open panel darkens the top of the view.
wait_until "the console to open" pixels_under 1 300 100 340 140 0 51 102

xdotool type --delay 80 "spawn cube 3"
press Return
wait_until "a green reply" pixels_over 20 20 355 400 395 136 255 136
grep -q "Spawned 3" "$E2E_DIR/stdout.txt" "$E2E_DIR/log.txt" && fail "the console's reply reached the log"

# Three more entities: with the console closed, ',' twice steps the camera
# target from the player (1) past the ground (0) to the last of 13 entities;
# the debug monitor's camera line names it.
press grave
press comma comma
wait_until "the camera line to name entity 12 after two commas" camera_line_is 12

press grave
xdotool type --delay 80 "quit"
press Return
wait_for_exit
expect_clean_end
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown lines"
pass
