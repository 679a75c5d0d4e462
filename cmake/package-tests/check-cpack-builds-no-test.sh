#!/bin/sh
# Configures a build folder of its own and runs cpack in it before anything is built: cpack must build
# what the package holds and no test program, and still make a complete package.
# Usage: check-cpack-builds-no-test.sh CMAKE CPACK SOURCE_DIR PROBE_DIR
set -eu
cmake=$1 cpack=$2 source=$3 probe=$4
fail() { echo "check-cpack-builds-no-test: $*" >&2; exit 1; }
rm -rf "$probe"
"$cmake" -S "$source" -B "$probe" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$probe.configure.log" 2>&1 ||
  { cat "$probe.configure.log"; fail "cannot configure $probe"; }
(cd "$probe" && "$cpack" -G TGZ) >"$probe.cpack.log" 2>&1 || { cat "$probe.cpack.log"; fail "cpack failed"; }
set -- "$probe"/packages/lumapij-*.tar.gz
[ -f "$1" ] || { cat "$probe.cpack.log"; fail "cpack made no package"; }
tar -tzf "$1" | grep -q '/java/lumapij.jar$' || fail "the package has no java/lumapij.jar"
tar -tzf "$1" | grep -q '/lib/liblumapij.so$' || fail "the package has no lib/liblumapij.so"
# Test programs are the executable files in bin/ that are no library (nor the service host lumapihost,
# which lumapij.jar carries), object files under tests/, the Java tests in java/test-classes.
built_tests=$(cd "$probe" && { find bin -type f -perm -u+x ! -name '*.so' ! -path bin/service-host/lumapihost 2>/dev/null;
  find tests -name '*.o' 2>/dev/null;
  find java/test-classes -name '*.class' 2>/dev/null; } | head -n 5)
[ -z "$built_tests" ] || fail "cpack built tests: $built_tests ..."
rm -rf "$probe" "$probe.configure.log" "$probe.cpack.log"
echo "check-cpack-builds-no-test: cpack in an unbuilt folder made $(basename "$1") and built no test"
