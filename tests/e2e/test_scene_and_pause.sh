# The picture of the real program under Xvfb: the scene over the background
# in the first seconds, "GAME PAUSED" after P, gone again after a second P.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480"
sleep 1

[ "$("$X11_PROBE" pixel "$WINDOW_ID" 320 400)" = "0 51 102" ] || fail "background: $("$X11_PROBE" pixel "$WINDOW_ID" 320 400)"
# The grid's black lines cross the centre; the turning platform fills the top.
[ "$("$X11_PROBE" pixel "$WINDOW_ID" 320 240)" = "0 0 0" ] || fail "grid: $("$X11_PROBE" pixel "$WINDOW_ID" 320 240)"
[ "$("$X11_PROBE" bright "$WINDOW_ID" 0 0 640 40 200)" -eq 0 ] || fail "white at the top"
top=$("$X11_PROBE" pixel "$WINDOW_ID" 320 10)
[ "$top" != "0 51 102" ] || fail "no platform at the top"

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
