#!/bin/sh
# Unpacks the release's Linux archive and checks it: its files, libraries that find each other in their
# own folder, jars whose classes load and that carry the libraries, the Maven layout of both artifacts
# with their POMs, and the demo running from the package alone for two seconds.
# Usage: check-host-package.sh RELEASE JAVA JARCHECK_JAVA
set -eu
release=$1 java=$2 jarcheck=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-host-package: $*" >&2; exit 1; }

set -- "$release"/lumapij-*-Linux.tar.gz
[ -f "$1" ] || fail "no lumapij-*-Linux.tar.gz in $(ls "$release")"
mkdir "$work/unpacked"
tar -xzf "$1" -C "$work/unpacked"
dir="$work/unpacked/$(ls "$work/unpacked")"
version=${dir##*/lumapij-}
version=${version%-Linux}
for file in README.md lib/liblumapij.so lib/libwin32emu.so lib/liblumapi.so lib/liblumapisim.so \
            java/lumapij.jar java/lumapij-simulation.jar java/lumapij-demo.jar \
            maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version.jar \
            maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version-sources.jar \
            maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version-javadoc.jar \
            maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version.pom \
            maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version.jar \
            maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version-sources.jar \
            maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version-javadoc.jar \
            maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version.pom \
            docs/scenario-format.md docs/simulation.md docs/examples/delivery-round.scenario; do
  [ -f "$dir/$file" ] || fail "the package lacks $file"
done
for lib in "$dir"/lib/*.so; do
  if readelf -d "$lib" | grep -q 'NEEDED.*lib\(lumapi\|win32emu\)'; then
    readelf -d "$lib" | grep -q 'R\(UN\)\?PATH.*\$ORIGIN' || fail "$(basename "$lib") does not look for its libraries in its own folder"
  fi
done
# The jars' libraries, as the package's lib/ has them.
native=com/Korvex/Airvane/API/native/linux-x86_64
unjar() { rm -rf "$work/jar" && mkdir "$work/jar" && (cd "$work/jar" && cmake -E tar xf "$1"); }
in_jar() { unjar "$1" && cat "$work/jar/$native/$2"; }  # JAR FILE: a file of the jar's platform folder
for lib in libwin32emu.so liblumapi.so liblumapij.so; do
  in_jar "$dir/java/lumapij.jar" "$lib" | cmp -s - "$dir/lib/$lib" || fail "lumapij.jar does not carry lib/$lib"
done
in_jar "$dir/java/lumapij-simulation.jar" liblumapisim.so | cmp -s - "$dir/lib/liblumapisim.so" ||
  fail "lumapij-simulation.jar does not carry lib/liblumapisim.so"
for artifact in lumapij lumapij-simulation; do
  maven=$dir/maven/com/Korvex/Airvane/$artifact/$version
  cmp -s "$dir/java/$artifact.jar" "$maven/$artifact-$version.jar" ||
    fail "the Maven layout's $artifact jar is not java/$artifact.jar"
  pom=$maven/$artifact-$version.pom
  for element in '<groupId>com.Korvex.Airvane</groupId>' "<artifactId>$artifact</artifactId>" "<version>$version</version>"; do
    grep -qF "$element" "$pom" || fail "the POM of $artifact lacks $element"
  done
  unjar "$maven/$artifact-$version-sources.jar"
  [ -n "$(find "$work/jar" -name '*.java')" ] || fail "the sources jar of $artifact holds no source"
done
grep -q '<dependenc' "$dir/maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version.pom" && fail "lumapij's POM has dependencies"
# The simulation depends on the API of its own version, and on nothing else.
sim_pom=$dir/maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version.pom
[ "$(grep -c '<dependency>' "$sim_pom")" -eq 1 ] && grep -qF '<artifactId>lumapij</artifactId>' "$sim_pom" ||
  fail "lumapij-simulation's POM does not depend on lumapij alone"
unjar "$dir/maven/com/Korvex/Airvane/lumapij/$version/lumapij-$version-javadoc.jar"
[ -f "$work/jar/com/Korvex/Airvane/API/eWirelessAPI.html" ] || fail "the javadoc jar has no page of eWirelessAPI"
unjar "$dir/maven/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version-javadoc.jar"
[ -f "$work/jar/com/Korvex/Airvane/API/simulation/Simulation.html" ] || fail "the simulation's javadoc jar has no page of Simulation"

# The class loads (and so loads its library) into a cache folder of this test's own.
cache="-Dlumapij.cache.dir=$work/cache"
"$java" "$cache" "$jarcheck" "$dir/java/lumapij.jar" >/dev/null || fail "lumapij.jar's classes do not load"
"$java" "$cache" "$jarcheck" "$dir/java/lumapij-simulation.jar" com.Korvex.Airvane.API.simulation.Simulation \
  "$dir/java/lumapij.jar" >"$work/sim-natives.txt" || fail "lumapij-simulation.jar's classes do not load"
nm -D --defined-only "$dir/lib/liblumapisim.so" | sed -n 's/.* T \(Java_.*\)$/\1/p' | sort >"$work/sim-exports.txt"
cmp -s "$work/sim-natives.txt" "$work/sim-exports.txt" ||
  fail "liblumapisim.so exports $(tr '\n' ' ' <"$work/sim-exports.txt"), Simulation's natives are $(tr '\n' ' ' <"$work/sim-natives.txt")"

# The demo from the package alone, on the package's lib/ (the jars' own copies are the loading test's):
# nothing of the build on the library path.
cd "$work"
env -u LD_LIBRARY_PATH "$java" -Xcheck:jni "$cache" -Dlumapij.library="$dir/lib/liblumapij.so" \
  -Dlumapij.simulation.library="$dir/lib/liblumapisim.so" -jar "$dir/java/lumapij-demo.jar" \
  --seconds 2 >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo from the package failed"; }
grep -q "^lumapij library: $dir/lib/liblumapij.so$" "$work/demo.log" || { cat "$work/demo.log" >&2; fail "the demo did not load the package's library"; }
grep -q "SignalStrength" "$work/demo.log" || { cat "$work/demo.log" >&2; fail "the demo showed no signal"; }
grep -q "^eCloseApi: status 0 (session closed)$" "$work/demo.log" || { cat "$work/demo.log" >&2; fail "the demo did not close"; }
if grep -qE '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$work/demo.log"; then
  cat "$work/demo.log" >&2
  fail "-Xcheck:jni reported JNI misuse"
fi
echo "check-host-package: $(basename "$1"): complete; the demo ran from it"
