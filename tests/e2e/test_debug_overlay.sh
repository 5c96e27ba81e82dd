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
wait_until "the first frame" pixels_over 1000 0 0 1280 720 0 51 102

frame_pixels() { "$X11_PROBE" count "$WINDOW_ID" 1000 480 1240 700 0 186 186; }
marker_pixels() { "$X11_PROBE" count "$WINDOW_ID" 0 0 1280 720 255 0 0; }

[ "$(frame_pixels)" -eq 0 ] || fail "statistics panel shown before F6"
[ "$(marker_pixels)" -eq 0 ] || fail "physics view shown before F8"

press F6
# The panel's cyan frames and the magenta processor bar, 260 px from the right
# edge and 50 to 214 px above the bottom.
wait_until "the statistics frames after F6" pixels_over 500 1000 480 1240 700 0 186 186
wait_until "the processor graph after F6" pixels_over 150 1000 480 1240 700 255 15 153
[ "$("$X11_PROBE" count "$WINDOW_ID" 0 0 1000 720 0 186 186)" -eq 0 ] || fail "panel outside the corner"

press F7
wait_until "the keyboard diagram after F7" pixels_over 5000 860 230 1280 450 102 102 102
[ "$(frame_pixels)" -eq 0 ] || fail "statistics still shown on the input page"

# Holding W colours its key: green for a frame, then blue while held.
xdotool keydown w
wait_until "the W key shown held" pixels_over 200 940 290 990 340 0 0 255
xdotool keyup w

press F8
wait_until "the entity markers after F8" pixels_over 300 0 0 1280 720 255 0 0
press F6
wait_until "the input view to go with F6" pixels_under 100 860 230 1280 450 102 102 102
[ "$(marker_pixels)" -gt 300 ] || fail "physics view went with the pages"

press Escape Escape
wait_for_exit
expect_clean_end
pass
