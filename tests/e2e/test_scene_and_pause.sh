# The picture of the real program under Xvfb: the scene over the background
# in the first seconds, "GAME PAUSED" after P, gone again after a second P.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480"
sleep 1

# Nothing stands below the horizon: the lower part is the background.
[ "$("$X11_PROBE" count "$WINDOW_ID" 0 400 640 480 0 51 102)" -eq $((640 * 80)) ] || fail "background"
# The grid, seen edge-on from the starting camera, is a black horizon line.
[ "$("$X11_PROBE" count "$WINDOW_ID" 0 237 40 243 0 0 0)" -ge 40 ] || fail "no grid line"
# The turning platform (and the cubes landing on it) fill the top middle.
[ "$("$X11_PROBE" count "$WINDOW_ID" 300 0 340 20 0 51 102)" -eq 0 ] || fail "no platform at the top"

text_pixels() { "$X11_PROBE" bright "$WINDOW_ID" 200 170 440 230 150; }
[ "$(text_pixels)" -eq 0 ] || fail "bright pixels where the pause text goes, before pausing"
press p
best=0
for _ in $(seq 20); do # the text pulses: take the brightest moment
    count=$(text_pixels)
    [ "$count" -gt "$best" ] && best=$count
    sleep 0.1
done
[ "$best" -gt 100 ] || fail "no GAME PAUSED text ($best bright pixels)"
press p
sleep 0.3
[ "$(text_pixels)" -eq 0 ] || fail "pause text still shown after resuming"

press Escape Escape
wait_for_exit
expect_clean_end
pass
