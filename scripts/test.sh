#!/usr/bin/env bash
# Builds and runs the whole test suite twice: in an optimised build
# (build/) and in an AddressSanitizer + UndefinedBehaviorSanitizer build
# (build-asan/) that stops at the first error, with leak checking on.
# Warnings are errors in both.  The sanitizer build checks the pools too
# (TOLVAR_POOL_CHECK): every record has its own allocation and is poisoned
# while it waits on its free list, so a use after free or a double free of
# a record is reported.  A third, small build (build-tsan/) compiles
# only the embedding tests under ThreadSanitizer and runs the ones that
# run jobs on several threads.  Then a short fuzz run of RunTOLVAR
# (scripts/fuzz.sh, FUZZ_SECONDS long, default 120) fails the suite on any
# crash, leak, timeout or sanitizer report; it is skipped, with a message,
# where clang with libFuzzer cannot be had.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DTOLVAR_WERROR=ON
"$root/scripts/setup.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTOLVAR_WERROR=ON \
  -DTOLVAR_SANITIZE=ON -DTOLVAR_POOL_CHECK=ON -DTOLVAR_BENCH=OFF
SETUP_TARGET=test_api "$root/scripts/setup.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVAR_WERROR=ON -DTOLVAR_TSAN=ON -DTOLVAR_BENCH=OFF -DTOLVAR_EDITOR=OFF

export QT_QPA_PLATFORM=offscreen
echo "== optimised build"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")
echo "== sanitizer build"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")
echo "== thread sanitizer build (concurrent jobs)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$root/build-tsan/tests/test_api" --gtest_filter='ConcurrentJobs.*:StopRequest.*'

echo "== fuzz run"
if "$root/scripts/fuzz.sh" --check; then
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-120}"
else
  echo "== fuzz run SKIPPED: clang++ with libFuzzer is not available" \
       "(scripts/install-deps.sh --fuzz installs clang and libclang-rt-14-dev)"
fi
