#!/usr/bin/env bash
# Builds the host target with the benchmarks and prints their tables: event delivery, request natives
# (one JVM), memory (a JVM of its own, with a fixed heap, then again without the JIT compiler), and what a
# delivery pays to the Win32 layer and the service (Google Benchmark), and what the service host costs
# against in-process (service_host_bench). Never part of the tests.
#
#   scripts/bench.sh [events|requests|memory|costs|host|servicehost]...   (default: all six)
# servicehost: events and requests from Java through the service host against in-process (a second JVM).
# Environment: LUMAPIJ_BUILD_DIR (default build), LUMAPIJ_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}/bench
jobs=${LUMAPIJ_JOBS:-$(nproc)}

# JNA for the comparison with a JNA window loop, Google Benchmark for the costs outside the bridge.
"$root/scripts/install-deps.sh" libjna-java libbenchmark-dev
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMAPIJ_BENCH=ON &&
       cmake --build "$build" -j "$jobs"; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "bench: the build failed (the whole log is $build/build.log)" >&2
  exit 1
fi

bin=$build/bin
classpath=$build/java/lumapij.jar:$build/java/test-classes:$build/bench/classes:/usr/share/java/jna.jar
run() {  # JVM options..., then the benchmark's name
  LD_LIBRARY_PATH="$bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" java -Djava.library.path="$bin" \
    -Djna.library.path="$bin" "$@"
}

[ $# -gt 0 ] || set -- events requests memory costs host servicehost
echo "lumapij benchmarks: $(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(java -version 2>&1 | head -n 1)"
for what in "$@"; do
  case $what in
    events|requests|servicehost) run -Xms512m -Xmx512m -cp "$classpath" com.Korvex.Airvane.API.bench.BenchMain "$what" ;;
    memory) run -Xms256m -Xmx256m -XX:+AlwaysPreTouch -cp "$classpath" com.Korvex.Airvane.API.bench.BenchMain memory
            echo
            run -Xint -Xms256m -Xmx256m -XX:+AlwaysPreTouch -cp "$classpath" com.Korvex.Airvane.API.bench.BenchMain memory ;;
    costs) echo; echo "What one delivery pays outside the bridge (per item)"
           "$bin/delivery_costs_bench" --benchmark_counters_tabular=true 2>&1 | grep -v 'built as DEBUG' ;;
    host) echo; echo "The service host against in-process (the stand-in in lumapihost, and loaded directly)"
          "$bin/service_host_bench" ;;
    *) echo "unknown benchmark: $what (events, requests, memory, costs, host, servicehost)" >&2; exit 2 ;;
  esac
done
