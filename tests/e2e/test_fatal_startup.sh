# A start-up step that fails ends the run through the fatal path: the error
# lines, the step's own box, the fatal box, exit code 0 and no shutdown.
# SDL's offscreen driver has no display for the boxes, so their texts go to
# standard error and the run goes on as if OK was pressed.
source "$E2E_LIB"

copy_data
rm "$E2E_DIR/Shaders/plain.glsl"
printf '[display]\nWindowWidth=320\nWindowHeight=240\n' >"$E2E_DIR/config.ini"
EXIT_CODE=0
(cd "$E2E_DIR" && SDL_VIDEODRIVER=offscreen timeout -k 5 60 "$VELTRANE_BIN" >stdout.txt 2>stderr.txt) || EXIT_CODE=$?

[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
expected_boxes="Error: Unable to compile shader from file.
Error code: No such file or directory (0x80070002)
Error: Shaders initialization failed! Program will now terminate."
[ "$(cat "$E2E_DIR/stderr.txt")" = "$expected_boxes" ] || fail "boxes: $(cat "$E2E_DIR/stderr.txt")"
[ "$(log_lines | tail -n2)" = "Loading shaders...ERROR: 0x80070002
ERROR: 0x80070002" ] || fail "error lines: $(log_lines | tail -n2)"
log_lines | grep -q "END OF DEBUG CONSOLE" && fail "the shutdown sequence ran"
pass
