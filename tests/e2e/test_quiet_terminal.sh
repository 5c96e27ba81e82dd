# A quiet terminal: with Debug=0 nothing the sound and GL libraries print on
# their own while they start reaches standard error (ALSA and OpenAL Soft
# print a dozen lines on a machine without a sound card); the log keeps the
# engine's own line. With Debug=1 the libraries speak again.
source "$E2E_LIB"

start_xvfb
copy_data
run_once() { # CONFIG: one run to its quit, with the sound library free to try ALSA
    printf '%s\n' "$1" >"$E2E_DIR/config.ini"
    (cd "$E2E_DIR" && ALSOFT_DRIVERS=alsa timeout -k 5 60 "$VELTRANE_BIN" +quit >stdout.txt 2>stderr.txt) ||
        fail "exit code $?"
}

run_once "[game]
Debug=0"
[ ! -s "$E2E_DIR/stderr.txt" ] || fail "library chatter with Debug=0: $(head -5 "$E2E_DIR/stderr.txt")"
silent=$(grep -c "No sound" "$E2E_DIR/log.txt" || true)

run_once "[game]
Debug=1"
if [ "$silent" -gt 0 ]; then # no sound card here: the libraries had something to say
    grep -q "No sound" "$E2E_DIR/log.txt" || fail "the log lost its line"
    [ -s "$E2E_DIR/stderr.txt" ] || fail "Debug=1 hid the libraries' own lines"
fi
echo "quiet with Debug=0 (no sound card: $silent)"
