#!/bin/sh
# Runs the Java tests on the JUnit console launcher in a JVM with -Xcheck:jni, and fails when any test
# fails or when the JVM reports a JNI misuse. -Xcheck:jni only prints its findings and lets the program go
# on, so the output is searched for the lines that start them.
#
# Usage: run-junit.sh BIN CLASSPATH [LAUNCHER-OPTION...]
#   BIN        the build's bin folder: java.library.path, first on LD_LIBRARY_PATH, and the libraries
#              that lumapij.library and lumapij.simulation.library name
#   CLASSPATH  the classes under test and the test classes, separated by ':'; they go on the JVM's own
#              class path, because threads attached from native code find classes through it
#   LAUNCHER-OPTION  selectors and filters for the console launcher, e.g.
#              --select-class com.Korvex.Airvane.API.ValueClassesTest; none: --scan-classpath
# Environment:
#   LUMAPIJ_JAVA           the java program (default: java on PATH)
#   LUMAPIJ_JUNIT_CONSOLE  the console launcher jar
#                          (default: /usr/share/java/junit-platform-console-standalone.jar)
#   LUMAPIJ_JVM_OPTS       further JVM options, split at spaces
# The tests learn where they run from the system properties lumapij.test.bin, lumapij.test.classpath
# and lumapij.test.runner (this script), so that they can start a child run of their own.
#
# Fails too when the JVM warns of a restricted method (Java 24 and later without --enable-native-access).
#
# Every test is bounded: one that runs longer than 300 s fails.
# The last line printed is "java: N passed, N failed", the counts of the launcher's summary.

set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 BIN CLASSPATH [LAUNCHER-OPTION...]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd) || { echo "run-junit: no folder $1" >&2; exit 2; }
# Absolute entries, so that tests may start child runs from another folder.
classpath=
old_ifs=$IFS
IFS=:
for entry in $2; do
  case $entry in
    /*) ;;
    *) entry=$(pwd)/$entry ;;
  esac
  classpath=${classpath:+$classpath:}$entry
done
IFS=$old_ifs
shift 2
[ $# -gt 0 ] || set -- --scan-classpath

java=${LUMAPIJ_JAVA:-java}
console=${LUMAPIJ_JUNIT_CONSOLE:-/usr/share/java/junit-platform-console-standalone.jar}
runner=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
if [ ! -f "$console" ]; then
  echo "run-junit: console launcher $console not found (install junit5)" >&2
  exit 2
fi

log=$(mktemp "${TMPDIR:-/tmp}/run-junit.XXXXXX") || exit 2
trap 'rm -f "$log"' EXIT
trap 'exit 130' INT TERM

LD_LIBRARY_PATH="$bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export LD_LIBRARY_PATH
# The libraries the tests drive are the build's own in BIN, beside the trace and control libraries: the
# properties name them, since the copies in jars on the class path come before java.library.path.
libraries=
[ -f "$bin/liblumapij.so" ] && libraries="-Dlumapij.library=$bin/liblumapij.so"
[ -f "$bin/liblumapisim.so" ] && libraries="$libraries -Dlumapij.simulation.library=$bin/liblumapisim.so"

# shellcheck disable=SC2086  # LUMAPIJ_JVM_OPTS and libraries are lists of options
"$java" -Xcheck:jni -Djava.library.path="$bin" $libraries \
  -Dlumapij.test.bin="$bin" -Dlumapij.test.classpath="$classpath" -Dlumapij.test.runner="$runner" \
  ${LUMAPIJ_JVM_OPTS:-} \
  -cp "$classpath:$console" org.junit.platform.console.ConsoleLauncher \
  --disable-banner --disable-ansi-colors --details=tree --fail-if-no-tests \
  --config=junit.jupiter.execution.timeout.default=300s "$@" >"$log" 2>&1
status=$?
cat "$log"

count() {  # the number in the summary line "[   N tests <what>   ]"
  sed -n "s/^\[ *\([0-9][0-9]*\) tests $1 *\]\$/\1/p" "$log" | tail -n 1
}
passed=$(count successful)
failed=$(count failed)

verdict=0
if [ -z "$passed" ] || [ -z "$failed" ]; then
  echo "run-junit: FAILED: the launcher printed no summary (exit status $status)"
  passed=${passed:-0}
  failed=${failed:-0}
  verdict=1
elif [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
  echo "run-junit: FAILED: $failed tests failed (launcher exit status $status)"
  verdict=1
fi
misuse=$(grep -E '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$log")
if [ -n "$misuse" ]; then
  echo "run-junit: FAILED: -Xcheck:jni reported JNI misuse:"
  printf '%s\n' "$misuse" | sed 's/^/run-junit:   /'
  verdict=1
fi
# Java 24 and later warn when a library is loaded without native access enabled (JEP 472); the users'
# programs would print it at every start.
restricted=$(grep -E '^WARNING: (A restricted method|Restricted methods will be blocked)' "$log")
if [ -n "$restricted" ]; then
  echo "run-junit: FAILED: the JVM warned of a restricted method (native access not enabled):"
  printf '%s\n' "$restricted" | sed 's/^/run-junit:   /'
  verdict=1
fi
skipped=$(count skipped)
aborted=$(count aborted)
echo "run-junit: ${skipped:-0} tests skipped, ${aborted:-0} aborted (an assumption did not hold)"
echo "java: $passed passed, $failed failed"
exit $verdict
