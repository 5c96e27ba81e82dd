#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first in a normal
# build; then the fuzz targets (clang, libFuzzer), two side by side, for a bounded
# time over their seed corpora; last the whole suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
# Each phase prints how long it took.
source "$(dirname "$0")/common.sh"
install_missing_packages

SECONDS=0
phase_done() {
    echo "== $1 took ${SECONDS} s"
    SECONDS=0
}

# run_tests DIR [CTEST_ARGS...]: every test of the build; finding no test at
# all fails.
run_tests() {
    local dir=$1
    shift
    (cd "$ROOT/$dir" && ctest --output-on-failure --no-tests=error -j "$JOBS" "$@")
}

build build -DVELTRANE_TESTS=ON -DVELTRANE_WERROR=ON
phase_done "build"
run_tests build
phase_done "tests"

build build-fuzz -DVELTRANE_FUZZ=ON -DVELTRANE_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
phase_done "fuzz build"
# run_fuzzer NAME SECONDS SEED_FOLDERS_AND_FLAGS...: a crash, a sanitizer
# report or a hang fails the run and leaves the input in build-fuzz/. The log
# ends with the functions the run covered.
run_fuzzer() {
    local name=$1 seconds=$2
    shift 2
    local corpus log="$ROOT/build-fuzz/$name.log"
    corpus=$(mktemp -d)
    if ! "$ROOT/build-fuzz/bin/$name" "$corpus" "$@" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$ROOT/build-fuzz/$name-" -print_final_stats=1 -print_coverage=1 >"$log" 2>&1; then
        echo "Fuzzing $name failed:"
        tail -n 40 "$log"
        return 1
    fi
    echo "Fuzzed $name for $seconds s:"
    grep -E '^(Done|stat::number_of_executed_units)' "$log"
    rm -rf "$corpus"
}
# One fuzzer per core: both run at once.
run_fuzzer veltrane-fuzz-fbx 60 "$ROOT/tests/model/fixtures" "$ROOT/data/Models" "$ROOT/tests/fuzz/fbx_seeds" \
    -dict="$ROOT/tests/fuzz/fbx.dict" & fbx=$!
run_fuzzer veltrane-fuzz-console 60 "$ROOT/tests/fuzz/console_seeds" & console=$!
fuzz_failed=0
wait $fbx || fuzz_failed=1
wait $console || fuzz_failed=1
[ $fuzz_failed -eq 0 ]
# The demo and WAV readers are small: shorter runs after the two, side by side.
run_fuzzer veltrane-fuzz-demo 20 "$ROOT/tests/fuzz/demo_seeds" & demo=$!
run_fuzzer veltrane-fuzz-wav 20 "$ROOT/tests/fuzz/wav_seeds" "$ROOT/data/Sounds" & wav=$!
wait $demo || fuzz_failed=1
wait $wav || fuzz_failed=1
[ $fuzz_failed -eq 0 ]
# The map and save readers, each restoring what it accepts into a real world.
run_fuzzer veltrane-fuzz-map 20 "$ROOT/tests/fuzz/map_seeds" "$ROOT/data/Maps" & map=$!
run_fuzzer veltrane-fuzz-save 20 "$ROOT/tests/fuzz/save_seeds" & save=$!
wait $map || fuzz_failed=1
wait $save || fuzz_failed=1
[ $fuzz_failed -eq 0 ]
# FBX fuzzing must reach both readers (the binary one with its 64-bit
# records), the 6.x and 5.x scenes, ear clipping, the compressed arrays, and
# the mesh reading and conversion.
for function in 'AsciiReader::ReadNodeList' 'BinaryReader::TakeOffset' 'Fbx::.*ReadMesh' 'Fbx::.*InflateElements' 'ExtractMesh' 'BuildNamedScene' 'ClipEars'; do
    grep -E "COVERED_FUNC: .*$function" "$ROOT/build-fuzz/veltrane-fuzz-fbx.log" ||
        { echo "FBX fuzzing never reached $function"; exit 1; }
done
phase_done "fuzzing"

build build-sanitize -DVELTRANE_TESTS=ON -DVELTRANE_WERROR=ON -DVELTRANE_SANITIZE=ON
phase_done "sanitizer build"
# LeakSanitizer's tracer crashed at exit ("Tracer caught signal 11") after a
# test had passed, depending only on the process's memory layout: its tracking
# of dynamic TLS (the dlopen'ed GL driver's) misreads this glibc's blocks.
# intercept_tls_get_addr=0 leaves dynamic TLS out of the leak scan; static
# TLS, stacks and globals are still scanned. Each test runs once: a failure
# is a fault to mend, never retried.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests build-sanitize
phase_done "sanitizer tests"
