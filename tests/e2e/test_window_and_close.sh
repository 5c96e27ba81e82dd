# The real program under Xvfb: start-up lines, the window's title and
# geometry, and closing the window ending the run cleanly.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=640
WindowHeight=480
WindowX=50
WindowY=60"

# The adapter's name depends on the driver; Xvfb reports no refresh rate.
adapter=$(log_lines | sed -n 5p)
[[ "$adapter" =~ ^\>\ .+ ]] || fail "adapter line: $adapter"
expected_start="---> START OF DEBUG CONSOLE <---
Loading config files... done!
Creating main window handle... done!
Enumerating hardware...
$adapter
> 0MB / done!
Initializing D3D11... done!
Initializing RID objects... done!
Loading shaders... done!
Loading fonts... done!
> Arial: Liberation Sans (/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)
> Consolas: Noto Sans Mono Regular (/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf)
Loading starting graphics... done!
Initializing physics... done!
Entering main loop...
Loaded FBX scene from file 'chara.fbx' (FBX v7.4.0)"
wait_for_log "Loaded FBX scene"
[ "$(log_lines)" = "$expected_start" ] || fail "start-up lines: $(log_lines)"

[ "$(xdotool getwindowname "$WINDOW_ID")" = "Veltrane" ] || fail "title"
geometry=$(xdotool getwindowgeometry "$WINDOW_ID")
grep -q "Position: 50,60" <<<"$geometry" || fail "position: $geometry"
grep -q "Geometry: 640x480" <<<"$geometry" || fail "size: $geometry"

"$X11_PROBE" close "$WINDOW_ID"
wait_for_exit
expect_clean_end
expected_end="Main loop terminated!
Cleaning D3D11... done!
Releasing files... done!
----> END OF DEBUG CONSOLE <----"
[ "$(log_lines | tail -n4)" = "$expected_end" ] || fail "shutdown lines: $(log_lines | tail -n4)"
[ ! -s "$E2E_DIR/stdout.txt" ] || fail "Debug off still wrote to standard output"
pass
