#!/usr/bin/env bash
# Builds the host target with the benchmarks and prints their tables: event delivery, request natives
# (one JVM), memory (a JVM of its own, with a fixed heap, then again without the JIT compiler), and what a
# delivery pays to the Win32 layer and the service (Google Benchmark), and what the service host costs
# against in-process (service_host_bench). Never part of the tests.
#
#   scripts/bench.sh [events|requests|memory|costs|host|servicehost|servicehost-wine]...
#                                                   (default: all but servicehost-wine)
# servicehost: events and requests from Java through the service host against in-process (a second JVM).
# servicehost-wine: service_host_bench of the win32 build under 32-bit Wine (32-bit proxy and host) and
#   of the win64 build under 64-bit Wine (64-bit proxy, 32-bit host), in the builds and Wine prefixes of
#   scripts/test.sh (configured as it does when they are not yet; only the benchmark's target is built).
# Environment: LUMAPIJ_BUILD_DIR (default build), LUMAPIJ_JOBS, LUMAPIJ_BENCH_CPUS (CPUs to pin the
# benchmarks' runs to, as taskset -c takes them, for example 10-13; the builds are not pinned).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}/bench
jobs=${LUMAPIJ_JOBS:-$(nproc)}

pin=()
[ -z "${LUMAPIJ_BENCH_CPUS:-}" ] || pin=(taskset -c "$LUMAPIJ_BENCH_CPUS")

# The service host's benchmark in the Windows builds, under Wine; needs neither the JVM nor the host build.
wine_bench() {  # win32|win64
  local target=$1 dir=${LUMAPIJ_BUILD_DIR:-$root/build}/$1 options=()
  [ "$target" = win64 ] && options=(--win64)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    local toolchain=i686
    [ "$target" = win64 ] && toolchain=x86_64
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$toolchain-mingw32.cmake" >/dev/null || return 1
  fi
  if ! cmake --build "$dir" -j "$jobs" --target service_host_bench >"$dir/bench-build.log" 2>&1; then
    tail -n 40 "$dir/bench-build.log"
    echo "bench: the $target build of service_host_bench failed (the whole log is $dir/bench-build.log)" >&2
    return 1
  fi
  echo
  case $target in
    win32) echo "The service host against in-process under 32-bit Wine (32-bit proxy, host and stand-in)" ;;
    win64) echo "The service host against in-process under 64-bit Wine (64-bit proxy and in-process stand-in, 32-bit host and its stand-in)" ;;
  esac
  WINE_TEST_TIMEOUT=900 "${pin[@]}" "$root/cmake/wine-run.sh" "${options[@]}" "$dir/wineprefix" "" \
    "$dir/bin/service_host_bench.exe"
}
# win64 takes its 32-bit host from the win32 build, which is configured first.
wine_benches() { wine_bench win32 && wine_bench win64; }
if [ "$*" = servicehost-wine ]; then  # the Wine runs alone need no host build
  echo "lumapij benchmarks: $(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version)"
  wine_benches
  exit
fi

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
  LD_LIBRARY_PATH="$bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "${pin[@]}" java -Djava.library.path="$bin" \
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
           "${pin[@]}" "$bin/delivery_costs_bench" --benchmark_counters_tabular=true 2>&1 | grep -v 'built as DEBUG' ;;
    host) echo; echo "The service host against in-process (the stand-in in lumapihost, and loaded directly)"
          "${pin[@]}" "$bin/service_host_bench" ;;
    servicehost-wine) wine_benches || exit 1 ;;
    *) echo "unknown benchmark: $what (events, requests, memory, costs, host, servicehost, servicehost-wine)" >&2
       exit 2 ;;
  esac
done
