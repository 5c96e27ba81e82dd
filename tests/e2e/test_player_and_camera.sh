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

# The character model (white) stands below the middle of the view.
grep -qF "Loaded FBX scene from file 'chara.fbx' (FBX v7.4.0)" "$E2E_DIR/log.txt" || fail "no model loaded"
wait_until "the character at the player" pixels_over 2000 280 230 360 410 255 255 255

snap() { "$X11_PROBE" snap "$WINDOW_ID" "$E2E_DIR/$1.ppm" || fail "no snapshot $1"; }
changed() { "$X11_PROBE" differ "$E2E_DIR/$1.ppm" "$E2E_DIR/$2.ppm" "${@:3}"; }
# moved_since NAME LEAST X0 Y0 X1 Y1: the window now differs from snapshot
# NAME in more than LEAST pixels of the box; the picture now is kept as "now".
moved_since() {
    snap now
    [ "$(changed "$1" now "${@:3}")" -gt "$2" ]
}

# The ground right of the platforms holds only grid lines: still while nobody
# moves, over frames drawn between the two snapshots.
snap still1
frame_barrier
snap still2
[ "$(changed still1 still2 240 300 640 480)" -eq 0 ] || fail "the near ground moved without input"

xdotool keydown w
wait_until "holding W to move the view" moved_since still2 50 240 300 640 480
xdotool keyup w
frame_barrier
snap walked

xdotool mousemove_relative -- 150 0
wait_until "the mouse to turn the view" moved_since walked 1000 0 0 640 480

press p
frame_barrier
snap paused1
frame_barrier
snap paused2
# Away from the pulsing pause text the frozen scene stands still...
[ "$(changed paused1 paused2 0 300 640 480)" -eq 0 ] || fail "the scene moved while paused"
xdotool mousemove_relative -- 0 80
# ...and the mouse still orbits it.
wait_until "the mouse to orbit the paused scene" moved_since paused2 1000 0 300 640 480

press Escape Escape
wait_for_exit
expect_clean_end
pass
