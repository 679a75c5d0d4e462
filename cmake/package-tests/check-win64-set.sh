#!/bin/sh
# Checks the win64 build's set for a 64-bit JVM (cmake/Win64Set.cmake) with objdump:
# - lumapij.dll a PE32+ for x86-64 that exports the JNI short names of the natives that the API jar's
#   eWirelessAPI declares, JNI_OnLoad and JNI_OnUnload and nothing else, undecorated, and imports only
#   system DLLs and lumapi.dll;
# - the helper lumapijhost.dll a PE32+ for x86-64 that exports the JNI short names of the natives that
#   the API jar's ServiceHost declares and JNI_OnLoad, and nothing else, undecorated, and imports only
#   system DLLs and lumapi.dll (the proxy, beside it);
# - the proxy lumapi.dll a PE32+ for x86-64 that exports the service's operations (the __stdcall entries,
#   name@N, of the stand-in's lumapi.def) undecorated, the simulation's switches (every name of the
#   stand-in's lumapi_simulation.def, which the simulation's 64-bit natives call through it), and besides
#   them only lumapihost_* functions that the proxy's header declares and the two names of the bridge's
#   trace relay (trace_relay.h) and the optional session export (SERVICE_SESSION_ENDED_NAME of
#   service_api.h); it imports only system DLLs;
# - lumapihost.exe a PE32 for i386 that imports only system DLLs (it loads the service library by path).
# Usage: check-win64-set.sh OBJDUMP JAVA JARCHECK_JAVA API_JAR SET_FOLDER STANDIN_DEF PROXY_HEADER
#        SIMULATION_DEF TRACE_RELAY_HEADER SERVICE_API_HEADER
set -eu
objdump=$1 java=$2 jarcheck=$3 jar=$4 set=$5 def=$6 header=$7 simulation_def=$8 relay_header=$9 service_api=${10}
here=$(dirname "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-win64.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-win64-set: $*" >&2; exit 1; }

files=$(cd "$set" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "lumapi.dll lumapihost.exe lumapij.dll lumapijhost.dll " ] || fail "the set holds: $files"

"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$jar" >"$work/natives.txt" || fail "the API's classes do not load"
[ -s "$work/natives.txt" ] || fail "the API's eWirelessAPI declares no native"
"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$jar" com.Korvex.Airvane.API.NativeLibrary \
  >"$work/library-natives.txt" || fail "the API's NativeLibrary does not load"
{ cat "$work/natives.txt" "$work/library-natives.txt"; printf 'JNI_OnLoad\nJNI_OnUnload\n'; } >"$work/bridge-exports.txt"
sh "$here/check-pe.sh" "$objdump" "$set/lumapij.dll" x86-64 --exports "$work/bridge-exports.txt" \
  --imports "$here/system-imports.txt" --imports "$here/bridge-imports.txt" ||
  fail "lumapij.dll is not as a 64-bit JVM needs it"

"$java" -Dlumapij.cache.dir="$work/cache" "$jarcheck" "$jar" com.Korvex.Airvane.API.ServiceHost \
  >"$work/helper-natives.txt" || fail "the API's ServiceHost does not load"
[ -s "$work/helper-natives.txt" ] || fail "the API's ServiceHost declares no native"
{ cat "$work/helper-natives.txt"; printf 'JNI_OnLoad\n'; } >"$work/helper-exports.txt"
sh "$here/check-pe.sh" "$objdump" "$set/lumapijhost.dll" x86-64 --exports "$work/helper-exports.txt" \
  --imports "$here/system-imports.txt" --imports "$here/bridge-imports.txt" ||
  fail "lumapijhost.dll is not as a 64-bit JVM needs it"

# The proxy: the operations, and what it tells about its host, declared in its header.
sed -n 's/^[ \t]*\([A-Za-z_][A-Za-z0-9_]*\)@[0-9][0-9]*.*$/\1/p' "$def" >"$work/operations.txt"
[ "$(wc -l <"$work/operations.txt")" -ge 30 ] || fail "$def lists only $(wc -l <"$work/operations.txt") operations"
"$objdump" -p "$set/lumapi.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^\s*\[ *[0-9]*\] \(lumapihost_[A-Za-z0-9_]*\)$/\1/p' >"$work/host-control.txt"
for name in $(cat "$work/host-control.txt"); do
  grep -Eq "[ *]$name\(" "$header" || fail "the proxy exports $name, which $(basename "$header") does not declare"
done
sed -n 's/^[ \t]\{1,\}\(lumapi_sim_[A-Za-z0-9_]*\).*$/\1/p' "$simulation_def" >"$work/simulation.txt"
[ -s "$work/simulation.txt" ] || fail "$simulation_def lists no switch of the simulation"
sed -n 's/^#define LUMAPIJ_TRACE_RELAY_[A-Z]* "\([A-Za-z_][A-Za-z0-9_]*\)".*$/\1/p' "$relay_header" >"$work/relay.txt"
[ "$(wc -l <"$work/relay.txt")" -eq 2 ] || fail "$relay_header does not name the relay's two exports"
sed -n 's/^#define SERVICE_SESSION_ENDED_NAME "\([A-Za-z_][A-Za-z0-9_]*\)".*$/\1/p' "$service_api" >"$work/session.txt"
[ "$(wc -l <"$work/session.txt")" -eq 1 ] || fail "$service_api does not name the session export"
cat "$work/operations.txt" "$work/host-control.txt" "$work/simulation.txt" "$work/relay.txt" "$work/session.txt" \
  >"$work/proxy-exports.txt"
sh "$here/check-pe.sh" "$objdump" "$set/lumapi.dll" x86-64 --exports "$work/proxy-exports.txt" \
  --imports "$here/system-imports.txt" || fail "the proxy lumapi.dll is not as a 64-bit JVM needs it"

# shell32.dll: the host reads its command line wide (CommandLineToArgvW), so its paths are not limited to
# the ANSI code page.
sh "$here/check-pe.sh" "$objdump" "$set/lumapihost.exe" i386 --imports "$here/system-imports.txt" \
  --imports "$here/host-imports.txt" ||
  fail "lumapihost.exe is not the 32-bit host"
