# SIGTERM (and Ctrl-C) end the program the way closing its window does.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=320
WindowHeight=240"

kill -TERM "$E2E_PID"
wait_for_exit
expect_clean_end
log_lines | grep -qx "Main loop terminated!" || fail "no shutdown sequence"
pass
