# Settings changed while the real program runs: autoexec.cfg runs at start,
# `set` and `vid_restart` take a new window size, multisampling and shadows
# without a restart (the cubes spawned before stay), and `writeconfig` writes
# the values back into the user's config.ini, comments and unknown sections
# kept.
source "$E2E_LIB"

start_xvfb
copy_data
cat >"$E2E_DIR/config.ini" <<'INI'
; my own settings
[display]
WindowWidth=640
WindowHeight = 480   ; small

[mods]
colour=red

[game]
Debug=1
CameraWobble=1
INI
printf 'set CameraWobble 0\n// the look I like\nset mSensibility 0.75\n' >"$E2E_DIR/autoexec.cfg"
e2e_launch
wait_for_window
wait_until "the first frame" pixels_over 1000 0 0 640 480 0 51 102

console "spawn cube 20"
console "set WindowWidth 800"
console "set ResolutionX 800"
console "set AAKind 1"
console "set AAMult 4"
console "set ShadKind 1"
console "vid_restart"
wait_for_log "Video restarted in" 30
log_lines | grep -q "> Multisampling: 4 samples per pixel (AAKind=1, AAMult=4)" || fail "no multisampling line"
log_lines | grep -q "> Shadows: 1024x1024 map (1024 asked)" || fail "no shadow map line"
wait_until "the window to be 800 wide" sh -c "xdotool getwindowgeometry $WINDOW_ID | grep -q 'Geometry: 800x480'"
# The frame still draws: the background covers the sky at the new size.
wait_until "frames after the restart" pixels_over 1000 0 0 800 100 0 51 102
still_running || fail "the program ended at vid_restart"

console "writeconfig"
wait_until "config.ini rewritten" grep -q "^ShadKind=1" "$E2E_DIR/config.ini"
config=$(cat "$E2E_DIR/config.ini")
grep -q "^; my own settings$" <<<"$config" || fail "the comment went: $config"
grep -q "^WindowWidth=800$" <<<"$config" || fail "WindowWidth not written: $config"
grep -q "^WindowHeight = 480   ; small$" <<<"$config" || fail "an unchanged line changed: $config"
grep -q "^colour=red$" <<<"$config" || fail "the unknown section went: $config"
grep -q "^CameraWobble=0$" <<<"$config" || fail "autoexec.cfg did not run: $config"
grep -q "^mSensibility=0.75$" <<<"$config" || fail "autoexec.cfg's second line did not run: $config"
[ ! -e "$E2E_DIR/config.ini.part" ] || fail "the temporary file stayed"

console "quit"
wait_for_exit
expect_clean_end
pass
