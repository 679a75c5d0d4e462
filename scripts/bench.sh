#!/usr/bin/env bash
# Builds the host target with the benchmarks and prints their tables: event delivery, request natives
# (one JVM), and memory (a JVM of its own, with a fixed heap). Never part of the tests.
#
#   scripts/bench.sh [events|requests|memory]...   (default: all three)
# Environment: LUMAPIJ_BUILD_DIR (default build), LUMAPIJ_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}/bench
jobs=${LUMAPIJ_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMAPIJ_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

bin=$build/bin
classpath=$build/java/lumapij.jar:$build/java/test-classes:$build/bench/classes:/usr/share/java/jna.jar
run() {  # JVM options..., then the benchmark's name
  LD_LIBRARY_PATH="$bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" java -Djava.library.path="$bin" \
    -Djna.library.path="$bin" "$@"
}

[ $# -gt 0 ] || set -- events requests memory
echo "lumapij benchmarks: $(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(java -version 2>&1 | head -n 1)"
for what in "$@"; do
  case $what in
    events|requests) run -Xms512m -Xmx512m -cp "$classpath" com.Korvex.Airvane.API.bench.BenchMain "$what" ;;
    memory) run -Xms256m -Xmx256m -XX:+AlwaysPreTouch -cp "$classpath" com.Korvex.Airvane.API.bench.BenchMain memory ;;
    *) echo "unknown benchmark: $what (events, requests, memory)" >&2; exit 2 ;;
  esac
done
