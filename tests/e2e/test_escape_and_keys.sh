# Real key presses under Xvfb: Escape with Debug off (twice to quit) and on
# (once), and the key-code echo on the debug monitor.
source "$E2E_LIB"

e2e_start "[display]
WindowWidth=320
WindowHeight=240
[game]
Debug=0"
wait_until "the first frame" pixels_over 100 0 0 320 240 0 51 102
press Escape
# The exit screen dims every pixel: none keeps the background's colour.
wait_until "the dimmed exit screen" pixels_under 1 0 0 320 240 0 51 102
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
# F12 saved the frame: one PNG of the engine's 320x240, read by Python's zlib.
shots=("$E2E_DIR"/Screenshots/*.png)
[ ${#shots[@]} -eq 1 ] && [ -f "${shots[0]}" ] || fail "F12 left no one screenshot: ${shots[*]}"
log_lines | grep -qF "Screenshot saved to Screenshots/$(basename "${shots[0]}")" || fail "no log line for the screenshot"
python3 - "${shots[0]}" <<'PY' || fail "the screenshot is no 320x240 RGB PNG"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
assert (width, height, depth, colour) == (320, 240, 8, 2)
chunks, at = b"", 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        chunks += data[at + 8:at + 8 + length]
    at += 12 + length
assert len(zlib.decompress(chunks)) == height * (1 + width * 3)
PY
# The camera line is rewritten in place about ten times a second.
grep -q $'\r                                     \rCamera: 1 (entity 1) -- ' "$E2E_DIR/stdout.txt" ||
    fail "no camera status line"
pass
