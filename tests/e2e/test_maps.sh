# Maps and saves in the real program: a map written by another tool is
# loaded with loadmap (its red wall shows), saved, replaced by the start map
# (the wall goes) and loaded back from the save (it shows again); a broken
# map is refused with its file and line and the world stays.
source "$E2E_LIB"

start_xvfb
copy_data
cat >"$E2E_DIR/config.ini" <<'INI'
[display]
WindowWidth=640
WindowHeight=480
[game]
Debug=1
CameraWobble=0
INI
printf '[ground]\n[player]\nposition = 0 0.3 0\n\n[static]   ; a red wall ahead\nposition = 0 1 5\nsize = 3 1 0.2\ncolour = 1 0 0\n' \
    >"$E2E_DIR/Maps/yard.map"
printf '[player]\nposition = 0 1\n' >"$E2E_DIR/Maps/broken.map"
e2e_launch
wait_for_window
wait_until "the first frame" pixels_over 1000 0 0 640 480 0 51 102
pixels_under 100 0 0 640 480 255 0 0 || fail "red before the map was loaded"

console "loadmap yard"
wait_for_log "Loaded map Maps/yard.map (3 objects, " 10
wait_until "the red wall" pixels_over 5000 0 0 640 480 255 0 0
console "save yard1"
wait_for_log "Saved Saves/yard1.vsave (3 entities, " 10
[ -s "$E2E_DIR/Saves/yard1.vsave" ] || fail "no save file"

console "loadmap start"
wait_for_log "Loaded map Maps/start.map (10 objects, " 10
wait_until "the wall gone" pixels_under 100 0 0 640 480 255 0 0

console "load yard1"
wait_for_log "Loaded Saves/yard1.vsave (map yard, 3 entities, " 10
wait_until "the red wall again" pixels_over 5000 0 0 640 480 255 0 0

console "loadmap broken"
wait_for_log "Could not load the map Maps/broken.map line 2: position takes 3 numbers, not '0 1'" 10
frame_barrier
pixels_over 5000 0 0 640 480 255 0 0 || fail "a broken map changed the world"
still_running || fail "the program ended"

console "quit"
wait_for_exit
expect_clean_end
pass
