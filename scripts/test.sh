#!/usr/bin/env bash
# Builds the three targets and runs every test: the C++ tests on the host, the same C++ tests under
# 32-bit Wine and again, built for x86-64, under 64-bit Wine (on each target those of sessions, events
# and natives once more through the service host), the Java tests on the real JVM under
# -Xcheck:jni (in-process and through the service host, and both once more on the newest JDK
# installed beside the default one), the release assembled from the builds, the host
# C++ tests with ASan+UBSan and with ThreadSanitizer, and a fuzz run. Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}
jobs=${LUMAPIJ_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" || exit 1

have_libfuzzer() {  # clang++ links a libFuzzer target
  local probe rc
  probe=$(mktemp -d) || return 1
  printf '%s\n' '#include <stddef.h>' '#include <stdint.h>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$probe/probe.cpp"
  clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
  rc=$?
  rm -rf "$probe"
  return $rc
}

set -e
# The tests need no debugger's information: line tables where a sanitizer or the fuzzer reports a stack
# (they name file and line), none elsewhere. Full debug information would take about a third of the
# compile time.
plain=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
lines=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
# The host build's tests assemble the release from the host, the win32 and the win64 build (built below,
# before any test runs) and check its jars for the three platforms, rather than building them once more.
cmake -S "$root" -B "$build/host" "${plain[@]}" \
  -DLUMAPIJ_PLATFORM_BUILDS="windows-x86=$build/win32;windows-x86_64=$build/win64" \
  -DLUMAPIJ_SIMULATION_PLATFORMS="linux-x86_64;windows-x86;windows-x86_64" >/dev/null
cmake --build "$build/host" -j "$jobs"
cmake -S "$root" -B "$build/win32" "${plain[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw32.cmake" >/dev/null
cmake --build "$build/win32" -j "$jobs"
# The bridge for 64-bit JVMs: the same sources built for x86-64.
cmake -S "$root" -B "$build/win64" "${plain[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-mingw32.cmake" >/dev/null
cmake --build "$build/win64" -j "$jobs"
# The host C++ tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S "$root" -B "$build/asan" "${lines[@]}" -DLUMAPIJ_SANITIZE=ON >/dev/null
cmake --build "$build/asan" -j "$jobs"
# The host C++ tests of sessions, events, natives, soak, trace, the service host and the Win32 layer once
# more, built with clang's ThreadSanitizer (tsan_suppressions.txt says what is suppressed and why).
CC=clang CXX=clang++ cmake -S "$root" -B "$build/tsan" "${lines[@]}" -DLUMAPIJ_TSAN=ON >/dev/null
# Only the programs of those tests are built there (a test program is named after its test's first word),
# with what they depend on.
tsan_tests='^(session|soak|events|natives|trace|win32emu|standins|simulation_bridge|dispatch_replay|servicehost)'
tsan_targets=$(cmake --build "$build/tsan" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' | grep -E "$tsan_tests")
# shellcheck disable=SC2086 # one word per target
cmake --build "$build/tsan" -j "$jobs" --target lumapij $tsan_targets
# The fuzz target needs clang with libFuzzer; without them the fuzz run is skipped, and says so.
fuzzer=
if have_libfuzzer; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/fuzz" "${lines[@]}" \
    -DLUMAPIJ_SANITIZE=ON >/dev/null
  cmake --build "$build/fuzz" -j "$jobs" --target dispatch_fuzzer make_seed_corpus channel_fuzzer make_channel_seeds
  fuzzer=$build/fuzz/bin/dispatch_fuzzer
fi
set +e

passed=0 failed=0 status=0
suite_log() {  # log file, ctest arguments...: runs one suite into its log, its exit status beside it
  local log=$1
  shift
  ctest "$@" --output-on-failure >"$log" 2>&1
  echo $? >"$log.rc"
}
account() {  # log, name to show it under (none: shown already): counts a suite's results
  local log=$1 name=${2:-} line total bad
  if [ -n "$name" ]; then
    echo "== $name"
    cat "$log"
  fi
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad)) failed=$((failed + bad))
  else
    failed=$((failed + 1))
  fi
  [ "$(cat "$log.rc" 2>/dev/null)" = 0 ] || status=1
  rm -f "$log" "$log.rc"
}
run_suite() {  # name, ctest arguments...
  local name=$1 log
  shift
  log=$(mktemp)
  echo "== $name"
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
  echo "${PIPESTATUS[0]}" >"$log.rc"
  account "$log"
}

# The host suite holds java_tests_newest_jdk and java_tests_newest_jdk_service_host when a JDK newer than
# the default one is installed.
newest_java=$(sh "$root/scripts/newest-jdk.sh")
if [ -n "$newest_java" ]; then
  echo "java: the Java tests run once more on $newest_java, in-process and through the service host (java_tests_newest_jdk, java_tests_newest_jdk_service_host)"
else
  echo "java: no JDK newer than the default one in /usr/lib/jvm; the Java tests run on the default JDK only"
fi
run_suite "host: C++ and Java tests" --test-dir "$build/host" -j "$jobs"
# Each Wine suite runs one test at a time in its own prefix; the two run side by side, since they mostly
# wait on Wine's processes rather than use a core.
win32_log=$(mktemp) win64_log=$(mktemp)
suite_log "$win32_log" --test-dir "$build/win32" &
suite_log "$win64_log" --test-dir "$build/win64" &
wait
account "$win32_log" "win32: C++ tests under Wine"
account "$win64_log" "win64: C++ tests under 64-bit Wine"
# A sanitizer finding ends its program, and so fails its test.
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_suite "host: C++ tests with AddressSanitizer and UndefinedBehaviorSanitizer" --test-dir "$build/asan" -j "$jobs"
TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/tsan_suppressions.txt" \
  run_suite "host: C++ tests with ThreadSanitizer" --test-dir "$build/tsan" -j "$jobs" -R "$tsan_tests"
# About a minute of fuzzing, half of it DispatchEvent and half the service host's channel as each side
# reads it, each from its crafted seeds (docs/fuzzing.md); a finding aborts its fuzz target, which keeps
# the input as crash-* in $build/fuzz/<target>/findings.
fuzz_target() {  # name, seed writer: runs one target for 30 s, counts its result
  local name=$1 seeds=$2 dir=$build/fuzz/$1
  rm -rf "$dir/seeds" && mkdir -p "$dir/seeds" "$dir/corpus" "$dir/findings"
  if "$build/fuzz/bin/$seeds" "$dir/seeds" >/dev/null &&
     (cd "$build/fuzz/bin" && ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "./$name" -max_total_time=30 -timeout=60 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/" "$dir/corpus" "$dir/seeds" >"$dir/fuzz.log" 2>&1); then
    tail -n 6 "$dir/fuzz.log"
    passed=$((passed + 1))
  else
    tail -n 80 "$dir/fuzz.log"
    echo "fuzz: $name FAILED (the input is in $dir/findings; the whole log in $dir/fuzz.log)"
    failed=$((failed + 1)) status=1
  fi
}
if [ -n "$fuzzer" ]; then
  echo "== fuzz: DispatchEvent for 30 s"
  fuzz_target dispatch_fuzzer make_seed_corpus
  echo "== fuzz: the service host's channel for 30 s"
  fuzz_target channel_fuzzer make_channel_seeds
else
  echo "== fuzz"
  echo "skipped: clang with libFuzzer is not installed (scripts/install-deps.sh installs it as root)"
fi
wineserver_bin=$(command -v wineserver || true)
if [ -n "$wineserver_bin" ]; then
  for target in win32 win64; do WINEPREFIX="$build/$target/wineprefix" "$wineserver_bin" -k 2>/dev/null; done
fi

echo "test programs: $passed passed, $failed failed"
exit $status
