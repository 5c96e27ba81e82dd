# The program where users put it: settings and shader paths that are not
# regular files, standard output a closing pipe or closed, a signal during
# start-up, a window forced to an absurd size, no display at all.
source "$E2E_LIB"

fresh_folder() {
    rm -rf "${E2E_DIR:?}"/*
    copy_data
}

stop_cleanly() {
    kill -TERM "$E2E_PID"
    wait_for_exit
    expect_clean_end
}

start_xvfb

# config.ini a directory, then a FIFO: read as empty, start-up goes on.
fresh_folder
rm "$E2E_DIR/config.ini" && mkdir "$E2E_DIR/config.ini"
e2e_launch
wait_for_window
stop_cleanly
fresh_folder
rm "$E2E_DIR/config.ini" && mkfifo "$E2E_DIR/config.ini"
e2e_launch
wait_for_window
stop_cleanly

# A shader file that cannot be read gives the shader failure with the real
# reason: a directory (EISDIR), a symbolic-link loop (ELOOP).
expect_shader_status() {
    (cd "$E2E_DIR" && SDL_VIDEODRIVER=offscreen timeout -k 5 60 "$VELTRANE_BIN" >stdout.txt 2>stderr.txt) || fail "exit code $?"
    grep -qF "Unable to compile shader from file." "$E2E_DIR/stderr.txt" || fail "shader box: $(cat "$E2E_DIR/stderr.txt")"
    grep -qF "($1)" "$E2E_DIR/stderr.txt" || fail "shader status, expected $1: $(cat "$E2E_DIR/stderr.txt")"
}
fresh_folder
rm "$E2E_DIR/Shaders/main.glsl" && mkdir "$E2E_DIR/Shaders/main.glsl"
expect_shader_status 0x80070015
fresh_folder
rm "$E2E_DIR/Shaders/main.glsl" && ln -s main.glsl "$E2E_DIR/Shaders/main.glsl"
expect_shader_status 0x80070028

# Debug on, the monitor piped into a reader that quits at once.
fresh_folder
printf '[game]\nDebug=1\n' >"$E2E_DIR/config.ini"
mkfifo "$E2E_DIR/monitor"
head -c 1 <"$E2E_DIR/monitor" >/dev/null &
reader=$!
(cd "$E2E_DIR" && exec "$VELTRANE_BIN" >monitor 2>stderr.txt) &
E2E_PID=$!
wait_for_window
reader_gone() { ! kill -0 "$reader" 2>/dev/null; }
wait_until "the monitor's reader to quit" reader_gone
frame_barrier
still_running || fail "a closed monitor pipe ended the program"
stop_cleanly

# Debug on with standard output closed: the log never takes its place.
fresh_folder
printf '[game]\nDebug=1\n' >"$E2E_DIR/config.ini"
(cd "$E2E_DIR" && exec "$VELTRANE_BIN" >&- 2>stderr.txt) &
E2E_PID=$!
wait_for_window
press w
stop_cleanly
grep -qF " 0x57" "$E2E_DIR/log.txt" && fail "monitor output landed in log.txt"
[ "$(grep -c "START OF DEBUG CONSOLE" "$E2E_DIR/log.txt")" -eq 1 ] || fail "log lines written twice"

# SIGTERM as soon as start-up has begun (log.txt exists, the window does not
# yet): the quit is taken, exit code 0.
fresh_folder
e2e_launch
E2E_POLL=0.002 wait_until "log.txt to appear" test -e "$E2E_DIR/log.txt"
kill -TERM "$E2E_PID"
wait_for_exit
[ "$EXIT_CODE" -eq 0 ] || fail "a signal during start-up gave exit code $EXIT_CODE"

# A window forced far beyond any screen keeps its own. Not X's largest size
# (32767): llvmpipe sizes the window's buffers from the server at its first
# draw of a frame and crashes past its 16384 limit, and no client can make
# sure it reads the size after the engine has put it back.
fresh_folder
printf '[display]\nWindowWidth=320\nWindowHeight=240\n' >"$E2E_DIR/config.ini"
e2e_launch
wait_for_window
xdotool windowsize "$WINDOW_ID" 10000 10000
frame_barrier
still_running || fail "a huge window size ended the program"
xdotool getwindowgeometry "$WINDOW_ID" | grep -q "Geometry: 320x240" || fail "size: $(xdotool getwindowgeometry "$WINDOW_ID")"
stop_cleanly

# No display: the adapter step fails naming the display.
fresh_folder
(cd "$E2E_DIR" && DISPLAY=:4711 WAYLAND_DISPLAY= timeout -k 5 60 "$VELTRANE_BIN" >stdout.txt 2>stderr.txt) || fail "exit code $?"
grep -qF 'The display ":4711" could not be opened.' "$E2E_DIR/stderr.txt" || fail "no-display text: $(cat "$E2E_DIR/stderr.txt")"
grep -qF "Hardware enumeration failed! Program will now terminate." "$E2E_DIR/stderr.txt" || fail "fatal text"
pass
