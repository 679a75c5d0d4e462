#!/bin/sh
# Configures a build folder of its own and builds what the release takes from it (the target
# lumapij_release, as scripts/release.sh does) before anything else is built: that must build no test
# program, and the release assembled from it must still be complete.
# Usage: check-release-builds-no-test.sh CMAKE SOURCE_DIR PROBE_DIR
set -eu
cmake=$1 source=$2 probe=$3
fail() { echo "check-release-builds-no-test: $*" >&2; exit 1; }
rm -rf "$probe" "$probe.release"
"$cmake" -S "$source" -B "$probe" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$probe.configure.log" 2>&1 ||
  { cat "$probe.configure.log"; fail "cannot configure $probe"; }
"$cmake" --build "$probe" --target lumapij_release -j 2 >"$probe.build.log" 2>&1 ||
  { cat "$probe.build.log"; fail "building lumapij_release failed"; }
sh "$source/cmake/package-release/assemble.sh" "$source" "$probe" "$probe.release" >"$probe.assemble.log" 2>&1 ||
  { cat "$probe.assemble.log"; fail "the release could not be assembled from what lumapij_release built"; }
set -- "$probe.release"/lumapij-*-Linux.tar.gz
[ -f "$1" ] || { cat "$probe.assemble.log"; fail "no Linux archive was made"; }
tar -tzf "$1" | grep -q '/java/lumapij.jar$' || fail "the package has no java/lumapij.jar"
tar -tzf "$1" | grep -q '/lib/liblumapij.so$' || fail "the package has no lib/liblumapij.so"
# Test programs are the executable files in bin/ that are no library, object files under tests/, the
# Java tests in java/test-classes.
built_tests=$(cd "$probe" && { find bin -type f -perm -u+x ! -name '*.so' ! -path bin/service-host/lumapihost 2>/dev/null; find tests -name '*.o' 2>/dev/null;
  find java/test-classes -name '*.class' 2>/dev/null; } | head -n 5)
[ -z "$built_tests" ] || fail "lumapij_release built tests: $built_tests ..."
package=$(basename "$1")
rm -rf "$probe" "$probe.release" "$probe.configure.log" "$probe.build.log" "$probe.assemble.log"
echo "check-release-builds-no-test: lumapij_release in an unbuilt folder built no test; the release has $package"
