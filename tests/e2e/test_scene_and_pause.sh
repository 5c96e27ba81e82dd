# The picture of the real program under Xvfb: the scene from behind the
# player over the background in the first seconds, "GAME PAUSED" after P, gone
# again after a second P, however quick the tap.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480"

# The ground just in front of the camera is bare: the background colour.
wait_until "the bare ground in front of the camera" pixels_over $((640 * 40 - 1)) 0 440 640 480 0 51 102
# The grid lies on the ground ahead: black lines below the horizon.
[ "$("$X11_PROBE" count "$WINDOW_ID" 0 300 640 440 0 0 0)" -ge 100 ] || fail "no grid line"
# The platforms and the cubes on them stand above the ground.
background=$("$X11_PROBE" count "$WINDOW_ID" 0 0 640 240 0 51 102)
[ "$background" -lt $((640 * 240 - 5000)) ] || fail "nothing stands above the ground"

# The character (white) stands in the text's area too: the text adds to it.
text_pixels() { "$X11_PROBE" bright "$WINDOW_ID" 200 170 440 230 150; }
before=$(text_pixels)
press p
# The text pulses: its brighter moments show it.
text_shown() { [ "$(text_pixels)" -gt $((before + 100)) ]; }
wait_until "the GAME PAUSED text ($before bright pixels before)" text_shown
# Resumed by a tap with no hold at all: pressed and released between two
# frames, it still counts.
xdotool key p
frame_barrier
[ "$(text_pixels)" -le $((before + 10)) ] || fail "pause text still shown after resuming with a quick tap"

press Escape Escape
wait_for_exit
expect_clean_end
pass
