#!/bin/sh
# Unpacks the release's Windows zip and checks it: the two jars, the demo, the example, javadoc, the
# Maven layout, README.md and docs/ of what the zip holds (no tools it lacks); the README the
# recipient's (requirements, where lumapi.dll must be, how to develop without a modem, Maven; no build
# instructions), its links to docs/ alive; the example built and run as the README says, on the
# simulated service; the jar's windows-x86 lumapij.dll a PE32 for i386 that exports the JNI short names
# of eWirelessAPI's natives (34 of them) and of NativeLibrary's, JNI_OnLoad and JNI_OnUnload and nothing
# else, undecorated, and imports no runtime DLL of the compiler; the jar's classes load on the JVM that
# runs this.
# Usage: check-windows-zip.sh RELEASE OBJDUMP JAVA JARCHECK_JAVA JAVAC
set -eu
release=$1 objdump=$2 java=$3 jarcheck=$4 javac=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-windows-zip: $*" >&2; exit 1; }

set -- "$release"/lumapij-*-windows.zip
[ -f "$1" ] || fail "no lumapij-*-windows.zip in $(ls "$release")"
zip=$1
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
top=$(ls "$work/unpacked")
[ "$(echo "$top" | wc -l)" -eq 1 ] || fail "the zip has more than one top folder: $top"
dir="$work/unpacked/$top"
version=${top#lumapij-}
version=${version%-windows}
files=$(cd "$dir" && find . -type f ! -path './docs/*' ! -path './javadoc/*' ! -path './maven/*' | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "README.md example/Example.java lumapij-demo.jar lumapij-simulation.jar lumapij.jar " ] ||
  fail "the zip holds: $files"
docs=$(cd "$dir/docs" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$docs" = "events.md examples/delivery-round.scenario natives.md recording.md scenario-format.md simulation.md threading.md " ] ||
  fail "the zip's docs/ hold: $docs"
for page in lumapij/index.html lumapij/com/Korvex/Airvane/API/eWirelessAPI.html lumapij-simulation/index.html \
            lumapij-simulation/com/Korvex/Airvane/API/simulation/Simulation.html; do
  [ -f "$dir/javadoc/$page" ] || fail "the zip has no javadoc/$page"
done
for artifact in lumapij lumapij-simulation; do
  maven=$dir/maven/com/Korvex/Airvane/$artifact/$version
  for file in $artifact-$version.jar $artifact-$version-sources.jar $artifact-$version-javadoc.jar $artifact-$version.pom; do
    [ -f "$maven/$file" ] || fail "the zip's Maven layout lacks $file"
  done
  cmp -s "$maven/$artifact-$version.jar" "$dir/$artifact.jar" || fail "the zip's Maven $artifact jar is not its $artifact.jar"
done

# The recipient's README: what they need and where lumapi.dll must be, and none of the developers' build.
readme=$dir/README.md
for phrase in '32-bit' 'Java runtime' 'Windows Vista' 'lumapi.dll' 'PATH' 'lumapij.jar' 'docs/' \
              'lumapij-simulation.jar' 'without a modem' 'Simulation.useBuiltIn' 'example\Example.java' \
              'deploy:deploy-file' 'lumapij-simulation</artifactId>' 'a class loader that the applications share'; do
  grep -qF "$phrase" "$readme" || fail "README.md does not mention $phrase"
done
for phrase in cmake ctest 'scripts/' 'mingw' 'wine'; do
  grep -qiF "$phrase" "$readme" && fail "README.md has build instructions ($phrase)"
done
links=$(grep -o '](docs/[^)#]*' "$readme" | sed 's/^](//' | sort -u)
[ -n "$links" ] || fail "README.md links to nothing in docs/"
for link in $links; do
  [ -f "$dir/$link" ] || fail "README.md links to $link, which the zip lacks"
done

# The example, built and run as the README says (with this system's class path separator): on the
# simulated service it hears the signal.
mkdir "$work/example"
cp "$dir/example/Example.java" "$work/example/"
"$javac" --release 8 -nowarn -cp "$dir/lumapij.jar:$dir/lumapij-simulation.jar" -d "$work/example" \
  "$work/example/Example.java" || fail "the example does not compile against the zip's jars"
env -u LD_LIBRARY_PATH "$java" -Xcheck:jni -Dlumapij.cache.dir="$work/cache" \
  -cp "$dir/lumapij.jar:$dir/lumapij-simulation.jar:$work/example" Example --simulation >"$work/example.log" 2>&1 ||
  { cat "$work/example.log" >&2; fail "the example failed"; }
grep -q '^signal [0-9]* % (-[0-9]* dBm)$' "$work/example.log" && grep -q '^closed$' "$work/example.log" ||
  { cat "$work/example.log" >&2; fail "the example heard no signal"; }

# The jar's copy of the DLL for 32-bit Java runtimes.
mkdir "$work/jar"
(cd "$work/jar" && cmake -E tar xf "$dir/lumapij.jar") || fail "cannot unpack lumapij.jar"
dll=$work/jar/com/Korvex/Airvane/API/native/windows-x86/lumapij.dll
[ -f "$dll" ] || fail "lumapij.jar has no com/Korvex/Airvane/API/native/windows-x86/lumapij.dll"
grep -qx 'lumapij.dll' "$work/jar/com/Korvex/Airvane/API/native/windows-x86/lumapij.libraries" ||
  fail "the jar's windows-x86 lumapij.libraries does not list lumapij.dll"

"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$dir/lumapij.jar" | sort >"$work/natives.txt" || fail "the jar's classes do not load"
[ "$(wc -l <"$work/natives.txt")" -eq 34 ] || fail "the jar's eWirelessAPI has $(wc -l <"$work/natives.txt") natives, not 34"
"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$dir/lumapij.jar" com.Korvex.Airvane.API.NativeLibrary \
  >"$work/library-natives.txt" || fail "the jar's NativeLibrary does not load"
{ cat "$work/natives.txt" "$work/library-natives.txt"; printf 'JNI_OnLoad\nJNI_OnUnload\n'; } >"$work/expected.txt"
pe=$(sh "$(dirname "$0")/check-pe.sh" "$objdump" "$dll" i386 --exports "$work/expected.txt" \
  --imports "$(dirname "$0")/system-imports.txt" \
  --imports "$(dirname "$0")/bridge-imports.txt") || fail "lumapij.dll is not as the package needs it"
echo "check-windows-zip: $(basename "$zip"): $files; the natives' names and JNI_OnLoad/JNI_OnUnload; $pe"
