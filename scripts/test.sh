#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once built with AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/common.sh"
install_missing_packages

build build
(cd "$ROOT/build" && ctest --output-on-failure -j "$JOBS")

build build-sanitize -DVELTRANE_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$ROOT/build-sanitize" && ctest --output-on-failure -j "$JOBS")
