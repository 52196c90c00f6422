#!/usr/bin/env bash
# Builds the libFuzzer job target with clang into build-fuzz/ and fuzzes
# RunTOLVAR with it.
#
#   scripts/fuzz.sh [SECONDS]   fuzz for SECONDS (default 3600)
#   scripts/fuzz.sh --check     only tell whether clang with libFuzzer is
#                               usable here: exit 0 if so, 77 if not
#
# The seeds of fuzz/corpus are copied into a scratch corpus,
# build-fuzz/corpus/, which keeps what the fuzzer finds across runs (the
# repository's corpus is never written).  The run fails (exit 1) on any
# crash, leak, timeout, out-of-memory or sanitizer report; the input that
# caused it is left under build-fuzz/artifacts/ and its path is printed.
# The whole log is build-fuzz/fuzz.log.
#
# Environment: FUZZ_BUILD_DIR (instead of build-fuzz/), FUZZ_TIMEOUT (seconds per input, default 10),
# FUZZ_RSS_MB (default 2048), FUZZ_MAX_LEN (bytes per input, default 4096),
# FUZZ_EXTRA (more libFuzzer flags, e.g. "-jobs=4 -workers=4").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

toolchain_ok() {
  local cxx probe
  cxx=$(command -v clang++ || command -v clang++-14 || true)
  [[ -n "$cxx" ]] || return 1
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe/probe.cpp"
  if "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    rm -rf "$probe"
    CXX_FOR_FUZZ=$cxx
    return 0
  fi
  rm -rf "$probe"
  return 1
}

if [[ "${1:-}" == "--check" ]]; then
  "$root/scripts/install-deps.sh" --fuzz >&2 || true
  toolchain_ok && exit 0
  echo "fuzz: clang++ with libFuzzer (-fsanitize=fuzzer) is not usable here" >&2
  exit 77
fi

seconds=${1:-3600}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: fuzz.sh [SECONDS] | --check" >&2; exit 2; }

"$root/scripts/install-deps.sh" --fuzz
if ! toolchain_ok; then
  echo "fuzz: clang++ with libFuzzer (-fsanitize=fuzzer) is not usable here" >&2
  exit 77
fi

# -O1 with debug information: fast enough, and the stacks stay readable.
# Assertions stay on.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$CXX_FOR_FUZZ" \
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DTOLVAR_FUZZ=ON \
    -DTOLVAR_WERROR=ON -DTOLVAR_TESTS=OFF -DTOLVAR_BENCH=OFF -DTOLVAR_EDITOR=OFF >&2
fi
cmake --build "$build" --target job_fuzzer >&2

corpus="$build/corpus"
artifacts="$build/artifacts"
log="$build/fuzz.log"
mkdir -p "$corpus" "$artifacts"
for seed in "$root"/fuzz/corpus/*; do
  [[ -e "$corpus/$(basename "$seed")" ]] || cp "$seed" "$corpus/"
done
marker="$build/.fuzz-started"
touch "$marker"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"

echo "== fuzzing RunTOLVAR for $seconds s (log: $log)" >&2
status=0
# The prover writes warnings to stdout and stderr for almost every job;
# -close_fd_mask=3 drops them, while libFuzzer and the sanitizers keep
# writing their reports.
# shellcheck disable=SC2086
"$build/fuzz/job_fuzzer" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
  -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -max_len="${FUZZ_MAX_LEN:-4096}" \
  -dict="$root/fuzz/job.dict" -artifact_prefix="$artifacts/" -close_fd_mask=3 \
  -print_final_stats=1 ${FUZZ_EXTRA:-} "$corpus" >"$log" 2>&1 || status=$?

grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::|^Done ' "$log" >&2 || true
found=$(find "$artifacts" -type f -newer "$marker" | sort)
if ((status != 0)) || [[ -n "$found" ]] ||
   grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:' "$log"; then
  echo "== fuzz run FAILED (libFuzzer exit $status); the end of $log:" >&2
  tail -n 60 "$log" >&2
  for input in $found; do
    echo "== the failing input: $input" >&2
    echo "   reproduce: $build/fuzz/job_fuzzer $input" >&2
  done
  exit 1
fi
echo "== fuzz run passed: corpus $(ls -A "$corpus" | wc -l) inputs" >&2
