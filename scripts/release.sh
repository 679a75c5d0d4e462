#!/usr/bin/env bash
# Builds every target and writes the release to build/release/ ($LUMAPIJ_BUILD_DIR/release): the jars
# with every platform's natives, the Maven layout (maven/), the Windows zip and the Linux archive
# (cmake/Packaging.cmake says what each holds). Targets: host and win32, and win64 when its toolchain
# file is in cmake/. Each build folder builds only what the release takes (the target lumapij_release),
# never a test; scripts/test.sh tests the same assembly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}
jobs=${LUMAPIJ_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

# target folder, toolchain file ("" for the host)
targets=("host|" "win32|$root/cmake/toolchain-i686-mingw32.cmake")
[ -f "$root/cmake/toolchain-x86_64-mingw32.cmake" ] && targets+=("win64|$root/cmake/toolchain-x86_64-mingw32.cmake")

others=()
for target in "${targets[@]}"; do
  name=${target%%|*} toolchain=${target#*|}
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ -n "$toolchain" ] && options+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  echo "== $name"
  cmake -S "$root" -B "$build/$name" "${options[@]}" >/dev/null
  cmake --build "$build/$name" --target lumapij_release -j "$jobs"
  [ "$name" = host ] || others+=("$build/$name")
done

echo "== release"
sh "$root/cmake/package-release/assemble.sh" "$root" "$build/host" "$build/release" "${others[@]}"
ls -l "$build/release"
