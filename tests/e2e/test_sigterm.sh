# SIGTERM (and Ctrl-C) end the program the way closing its window does.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=320
WindowHeight=240"

kill -TERM "$E2E_PID"
wait_for_exit
expect_clean_end
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown sequence"

program_ended() { ! kill -0 "$E2E_PID" 2>/dev/null; }

# While the loader still maps the engine's libraries (the first 10-20 ms
# here, before its main) the launcher holds the signal back: each of these
# ends with exit code 0, none by the signal.
for delay in 0.004 0.008 0.015; do
    for _ in 1 2 3; do
        e2e_launch
        sleep "$delay"
        kill -TERM "$E2E_PID"
        E2E_WAIT=60 wait_until "the program to end after an early SIGTERM" program_ended
        EXIT_CODE=0
        wait "$E2E_PID" || EXIT_CODE=$?
        E2E_PID=""
        [ "$EXIT_CODE" -eq 0 ] || fail "SIGTERM $delay s after the start gave exit code $EXIT_CODE"
    done
done
pass
