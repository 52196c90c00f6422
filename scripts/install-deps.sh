#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs.  As root, missing
# packages are installed with apt-get; otherwise the exact apt-get command
# is printed and the script fails.
#
#   scripts/install-deps.sh            what the build and the tests need
#   scripts/install-deps.sh --slurm    also Slurm and munge (scripts/cluster/slurm-selftest.sh)
#   scripts/install-deps.sh --eprover  also the E prover (bench/portfolio, for comparison only)
#   scripts/install-deps.sh --fuzz     also clang with its libFuzzer and sanitizer
#                                      runtimes (scripts/fuzz.sh)
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-translations-l10n xvfb xauth fonts-dejavu-core
          locales parallel libcli11-dev pkg-config strace groff-base
          graphviz librsvg2-bin qt6-svg-dev)
for arg in "$@"; do
  case "$arg" in
    --slurm) packages+=(slurm-wlm munge) ;;
    --eprover) packages+=(eprover) ;;
    # libclang-rt-14-dev holds libFuzzer (-fsanitize=fuzzer) and the
    # sanitizer runtimes for clang 14; clang itself does not pull it in.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

((${#missing[@]})) || exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
else
  echo "install-deps: missing packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
