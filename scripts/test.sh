#!/usr/bin/env bash
# Builds both targets and runs every test: the C++ tests on the host, the same C++ tests under 32-bit
# Wine, and the Java tests on the real JVM under -Xcheck:jni. Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMAPIJ_BUILD_DIR:-$root/build}
jobs=${LUMAPIJ_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" || exit 1

set -e
cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/host" -j "$jobs"
cmake -S "$root" -B "$build/win32" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw32.cmake" >/dev/null
cmake --build "$build/win32" -j "$jobs"
set +e

passed=0 failed=0 status=0
run_suite() {  # name, ctest arguments...
  local name=$1 log
  shift
  log=$(mktemp)
  echo "== $name"
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad)) failed=$((failed + bad))
  else
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
  rm -f "$log"
}

run_suite "host: C++ and Java tests" --test-dir "$build/host" -j "$jobs"
run_suite "win32: C++ tests under Wine" --test-dir "$build/win32"
wineserver_bin=$(command -v wineserver || true)
[ -n "$wineserver_bin" ] && WINEPREFIX="$build/win32/wineprefix" "$wineserver_bin" -k 2>/dev/null

echo "test programs: $passed passed, $failed failed"
exit $status
