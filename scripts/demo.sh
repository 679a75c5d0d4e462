#!/usr/bin/env bash
# Builds what the demo needs for the host and runs the live monitor on the simulated service.
# Arguments go to the monitor: --seconds N, --scenario FILE, --seed N, --plain, --no-simulation
# (--help lists them all). Ctrl-C ends it and closes the session. --service-host, taken here, runs the
# service (the simulation) in the service host process lumapihost (-Dlumapij.serviceHost=process).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}

# Only what the host build and the demo need: not the win32 toolchain, Wine, clang or Maven of the tests.
"$root/scripts/install-deps.sh" --profile demo
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$build/host/java/lumapij-demo.jar" ]; then
  echo "demo: building the host target in $build/host ..." >&2
fi
if ! { cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build/host" -j "$(nproc)" --target lumapij_demo; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "demo: the build failed; the whole log was in $log" >&2
  trap - EXIT
  exit 1
fi
jvm_options=()
# Native access, which Java 24 and later warn of at every start without it (JEP 472); a JVM older than
# 17 does not know the option, and needs none.
if java --enable-native-access=ALL-UNNAMED -version >/dev/null 2>&1; then
  jvm_options+=(--enable-native-access=ALL-UNNAMED)
fi
monitor_options=()
for argument in "$@"; do
  if [ "$argument" = --service-host ]; then
    jvm_options+=(-Dlumapij.serviceHost=process)
  else
    monitor_options+=("$argument")
  fi
done
# java runs in the caller's folder, so that a relative --scenario path means what it says. The jars carry
# their native libraries; nothing else needs to be named.
exec java "${jvm_options[@]}" -jar "$build/host/java/lumapij-demo.jar" "${monitor_options[@]}"
