#!/bin/sh
# Makes the Windows package, unpacks it and checks it: exactly lumapij.dll, lumapij.jar, README.md and
# docs/; the README the recipient's (requirements, where lumapi.dll must be, no build instructions), its
# links to docs/ alive; the jar carrying the same lumapij.dll;
# the DLL a PE32 for i386 that exports the JNI short names of eWirelessAPI's natives (33 of them),
# JNI_OnLoad and JNI_OnUnload and nothing else, undecorated, and imports no runtime DLL of the compiler;
# the jar's classes load on the JVM that runs this.
# Usage: check-windows-zip.sh CPACK CPACK_CONFIG OBJDUMP JAVA JARCHECK_JAVA
set -eu
cpack=$1 config=$2 objdump=$3 java=$4 jarcheck=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-windows-zip: $*" >&2; exit 1; }

"$cpack" --config "$config" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
set -- "$work"/out/lumapij-*-win32.zip
[ -f "$1" ] || fail "no lumapij-*-win32.zip in $(ls "$work/out")"
zip=$1
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
top=$(ls "$work/unpacked")
[ "$(echo "$top" | wc -l)" -eq 1 ] || fail "the zip has more than one top folder: $top"
dir="$work/unpacked/$top"
files=$(cd "$dir" && find . -type f ! -path './docs/*' | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "README.md lumapij.dll lumapij.jar " ] || fail "the zip holds: $files"
[ -f "$dir/docs/events.md" ] && [ -f "$dir/docs/natives.md" ] || fail "the zip has no docs/events.md and docs/natives.md"

# The recipient's README: what they need and where lumapi.dll must be, and none of the developers' build.
readme=$dir/README.md
for phrase in '32-bit' 'Java runtime' 'Windows Vista' 'lumapi.dll' 'PATH' 'lumapij.jar' 'docs/'; do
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

# The jar's copy of the DLL is the zip's.
mkdir "$work/jar"
(cd "$work/jar" && cmake -E tar xf "$dir/lumapij.jar") || fail "cannot unpack lumapij.jar"
cmp -s "$work/jar/com/Korvex/Airvane/API/native/windows-x86/lumapij.dll" "$dir/lumapij.dll" ||
  fail "lumapij.jar does not carry the zip's lumapij.dll under com/Korvex/Airvane/API/native/windows-x86/"
grep -qx 'lumapij.dll' "$work/jar/com/Korvex/Airvane/API/native/windows-x86/libraries.txt" ||
  fail "the jar's libraries.txt does not list lumapij.dll"

"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$dir/lumapij.jar" | sort >"$work/natives.txt" || fail "the jar's classes do not load"
[ "$(wc -l <"$work/natives.txt")" -eq 33 ] || fail "the jar's eWirelessAPI has $(wc -l <"$work/natives.txt") natives, not 33"
{ cat "$work/natives.txt"; printf 'JNI_OnLoad\nJNI_OnUnload\n'; } >"$work/expected.txt"
pe=$(sh "$(dirname "$0")/check-pe.sh" "$objdump" "$dir/lumapij.dll" i386 --exports "$work/expected.txt" \
  --imports "$(dirname "$0")/system-imports.txt" \
  --imports "$(dirname "$0")/bridge-imports.txt") || fail "lumapij.dll is not as the package needs it"
echo "check-windows-zip: $(basename "$zip"): $files; the natives' names and JNI_OnLoad/JNI_OnUnload; $pe"
