#!/bin/sh
# Checks the win64 build's set for a 64-bit JVM (cmake/Win64Set.cmake) with objdump: lumapij.dll a PE32+
# for x86-64 that exports the JNI short names of the natives that the API jar's eWirelessAPI declares,
# JNI_OnLoad and JNI_OnUnload and nothing else, undecorated, and imports only system DLLs and lumapi.dll.
# Usage: check-win64-set.sh OBJDUMP JAVA JARCHECK_JAVA API_JAR SET_FOLDER
set -eu
objdump=$1 java=$2 jarcheck=$3 jar=$4 set=$5
here=$(dirname "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-win64.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-win64-set: $*" >&2; exit 1; }

files=$(cd "$set" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "lumapij.dll " ] || fail "the set holds: $files"

"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$jar" >"$work/natives.txt" || fail "the API's classes do not load"
[ -s "$work/natives.txt" ] || fail "the API's eWirelessAPI declares no native"
{ cat "$work/natives.txt"; printf 'JNI_OnLoad\nJNI_OnUnload\n'; } >"$work/bridge-exports.txt"
sh "$here/check-pe.sh" "$objdump" "$set/lumapij.dll" x86-64 --exports "$work/bridge-exports.txt" \
  --imports "$here/bridge-imports.txt" || fail "lumapij.dll is not as a 64-bit JVM needs it"
