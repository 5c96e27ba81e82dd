#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first in a normal
# build; then each fuzz target (clang, libFuzzer) for a bounded time over its
# seed corpus; last the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"
install_missing_packages

build build
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS")

build build-fuzz -DVELTRANE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# run_fuzzer NAME SECONDS SEED_FOLDERS...: a crash, a sanitizer report or a
# hang fails the run and leaves the input in build-fuzz/.
run_fuzzer() {
    local name=$1 seconds=$2
    shift 2
    local corpus log="$ROOT/build-fuzz/$name.log"
    corpus=$(mktemp -d)
    echo "Fuzzing $name for $seconds s"
    if ! "$ROOT/build-fuzz/bin/$name" "$corpus" "$@" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$ROOT/build-fuzz/$name-" -print_final_stats=1 >"$log" 2>&1; then
        tail -n 40 "$log"
        return 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log"
    rm -rf "$corpus"
}
run_fuzzer veltrane-fuzz-fbx 60 "$ROOT/tests/model/fixtures" "$ROOT/data/Models"
run_fuzzer veltrane-fuzz-console 60 "$ROOT/tests/fuzz/console_seeds"

build build-sanitize -DVELTRANE_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$ROOT/build-sanitize" && ctest --output-on-failure -j "$JOBS")
