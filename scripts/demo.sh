#!/usr/bin/env bash
# Builds the host target and runs the Java demo on the simulated service.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/host" -j "$(nproc)" >/dev/null
bin="$build/host/bin"
exec java -Djava.library.path="$bin" -cp "$build/host/java/lumapij.jar:$build/host/java/demo" \
  com.Korvex.Airvane.API.demo.Demo "$@"
