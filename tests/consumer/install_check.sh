#!/usr/bin/env bash
# Installs the build into PREFIX and checks the installed tree: the header,
# the library with exactly the header's exports, the CMake and pkg-config
# files, the man page, and programs that find the library through their
# own relative run path.
#
#   install_check.sh BUILD_DIR PREFIX EXPORTS_CHECK
set -euo pipefail
build=$1 prefix=$2 exports_check=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_check: $*" >&2; exit 1; }
lib=$(find "$prefix" -name 'libTOLVARDLL.so.*.*' -print -quit)
[[ -n "$lib" ]] || fail "no libTOLVARDLL.so.X.Y.Z installed"
libdir=$(dirname "$lib")
[[ -L "$libdir/libTOLVARDLL.so" ]] || fail "no development link libTOLVARDLL.so"
for f in include/tolvar/tolvar.h bin/tolvar share/man/man1/tolvar.1; do
  [[ -f "$prefix/$f" ]] || fail "$f not installed"
done
for f in cmake/Tolvar/TolvarConfig.cmake cmake/Tolvar/TolvarConfigVersion.cmake \
         cmake/Tolvar/TolvarTargets.cmake pkgconfig/tolvar.pc; do
  [[ -f "$libdir/$f" ]] || fail "$libdir/$f not installed"
done
"$exports_check" "$lib" "$prefix/include/tolvar/tolvar.h"

# The run path of the programs that use the library is relative to their
# own folder, never the build tree, and the installed tolvar starts
# without any library search path.
for prog in "$prefix"/bin/*; do
  readelf -d "$prog" | grep -q 'NEEDED.*\[libTOLVARDLL' || continue
  runpath=$(readelf -d "$prog" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p;s/.*(RPATH).*\[\(.*\)\]/\1/p')
  [[ "$runpath" == '$ORIGIN/'* ]] || fail "$prog: run path '$runpath' is not relative to the program"
  [[ "$runpath" != *"$build"* ]] || fail "$prog: run path names the build tree"
done
version=$(env -u LD_LIBRARY_PATH "$prefix/bin/tolvar" --version) ||
  fail "the installed tolvar does not start"
[[ "$version" == "Tolvar 3.0.4, August 1995" ]] || fail "installed tolvar --version: $version"
echo "install ok: $prefix"
