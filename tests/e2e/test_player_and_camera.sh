# The game answers the player: the character stands in the middle of the view,
# holding W walks (the camera follows, so the ground under the view shifts),
# the mouse turns the view, and while paused the mouse still orbits the frozen
# scene.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480
[game]
CameraWobble=0"
sleep 1

# The character model (white) stands below the middle of the view.
grep -qF "Loaded FBX scene from file 'chara.fbx' (FBX v7.4.0)" "$E2E_DIR/log.txt" || fail "no model loaded"
[ "$("$X11_PROBE" count "$WINDOW_ID" 280 230 360 410 255 255 255)" -gt 2000 ] || fail "no character at the player"

snap() { "$X11_PROBE" snap "$WINDOW_ID" "$E2E_DIR/$1.ppm" || fail "no snapshot $1"; }
changed() { "$X11_PROBE" differ "$E2E_DIR/$1.ppm" "$E2E_DIR/$2.ppm" "${@:3}"; }

# The ground right of the platforms holds only grid lines: still while nobody
# moves.
snap still1
sleep 0.5
snap still2
[ "$(changed still1 still2 240 300 640 480)" -eq 0 ] || fail "the near ground moved without input"

xdotool keydown w
sleep 1
xdotool keyup w
sleep 0.3
snap walked
[ "$(changed still2 walked 240 300 640 480)" -gt 50 ] || fail "holding W did not move the view"

xdotool mousemove_relative -- 150 0
sleep 0.5
snap turned
[ "$(changed walked turned 0 0 640 480)" -gt 1000 ] || fail "the mouse did not turn the view"

press p
sleep 0.3
snap paused1
sleep 0.5
snap paused2
# Away from the pulsing pause text the frozen scene stands still...
[ "$(changed paused1 paused2 0 300 640 480)" -eq 0 ] || fail "the scene moved while paused"
xdotool mousemove_relative -- 0 80
sleep 0.5
snap orbited
# ...and the mouse still orbits it.
[ "$(changed paused2 orbited 0 300 640 480)" -gt 1000 ] || fail "the mouse did not orbit the paused scene"

press Escape Escape
wait_for_exit
expect_clean_end
pass
