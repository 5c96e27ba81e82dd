# Real key presses under Xvfb: Escape with Debug off (twice to quit) and on
# (once), and the key-code echo on the debug monitor.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=320
WindowHeight=240
[game]
Debug=0"
press Escape
sleep 0.5
still_running || fail "one Escape with Debug off ended the program"
press p p
still_running || fail "P ended the program"
press Escape
wait_for_exit
expect_clean_end
[ ! -s "$E2E_DIR/stdout.txt" ] || fail "Debug off still wrote to standard output"
kill "$XVFB_PID"; XVFB_PID=""

e2e_start "[display]
WindowWidth=320
WindowHeight=240
[game]
Debug=1"
press w F12
press Escape
wait_for_exit
expect_clean_end
for code in 0x57 0x7B 0x1B; do
    grep -q " $code" "$E2E_DIR/stdout.txt" || fail "no echo of $code: $(cat -v "$E2E_DIR/stdout.txt")"
done
grep -q "Loading config files..." "$E2E_DIR/stdout.txt" || fail "monitor does not mirror the log"
# The camera line is rewritten in place about ten times a second.
grep -q $'\r                                     \rCamera: 1 (entity 1) -- ' "$E2E_DIR/stdout.txt" ||
    fail "no camera status line"
pass
