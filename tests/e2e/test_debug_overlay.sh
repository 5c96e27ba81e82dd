# With Debug on, the developer keys show the overlay: F6 the statistics panel
# in the bottom-right corner, F7 switches it to the input view, F8 draws the
# physics wireframes with a red square on every body.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=1280
WindowHeight=720
ResolutionX=1280
ResolutionY=720
[game]
Debug=1
CameraWobble=0"
sleep 1

frame_pixels() { "$X11_PROBE" count "$WINDOW_ID" 1000 480 1240 700 0 186 186; }
graph_pixels() { "$X11_PROBE" count "$WINDOW_ID" 1000 480 1240 700 255 15 153; }
key_pixels() { "$X11_PROBE" count "$WINDOW_ID" 860 230 1280 450 102 102 102; }
marker_pixels() { "$X11_PROBE" count "$WINDOW_ID" 0 0 1280 720 255 0 0; }

[ "$(frame_pixels)" -eq 0 ] || fail "statistics panel shown before F6"
[ "$(marker_pixels)" -eq 0 ] || fail "physics view shown before F8"

press F6
sleep 0.5
# The panel's cyan frames and the magenta processor bar, 260 px from the right
# edge and 50 to 214 px above the bottom.
[ "$(frame_pixels)" -gt 500 ] || fail "no statistics frames after F6 ($(frame_pixels))"
[ "$(graph_pixels)" -gt 150 ] || fail "no processor graph after F6 ($(graph_pixels))"
[ "$("$X11_PROBE" count "$WINDOW_ID" 0 0 1000 720 0 186 186)" -eq 0 ] || fail "panel outside the corner"

press F7
sleep 0.5
[ "$(frame_pixels)" -eq 0 ] || fail "statistics still shown on the input page"
[ "$(key_pixels)" -gt 5000 ] || fail "no keyboard diagram after F7 ($(key_pixels))"

# Holding W colours its key: green for a frame, then blue while held.
xdotool keydown w
sleep 0.5
held=$("$X11_PROBE" count "$WINDOW_ID" 940 290 990 340 0 0 255)
xdotool keyup w
[ "$held" -gt 200 ] || fail "W key not shown held ($held blue pixels)"

press F8
sleep 0.5
[ "$(marker_pixels)" -gt 300 ] || fail "no entity markers after F8 ($(marker_pixels))"
press F6
sleep 0.5
[ "$(key_pixels)" -lt 100 ] || fail "input view still shown after F6 off"
[ "$(marker_pixels)" -gt 300 ] || fail "physics view went with the pages"

press Escape Escape
wait_for_exit
expect_clean_end
pass
