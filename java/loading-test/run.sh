#!/bin/sh
# Programs that have nothing but the release jars on their class path: no java.library.path of the
# build, no property naming the library, no LD_LIBRARY_PATH. Each runs under -Xcheck:jni with a cache
# folder of its own (lumapij.cache.dir), so that nothing is written to the user's cache.
# Usage: run.sh JAVA JAVAC JAVA_DIR CONSUMER_JAVA
#   JAVA_DIR  the build's java folder: lumapij.jar, lumapij-simulation.jar, classes/, simulation-classes/
set -eu
java=$1 javac=$2 dir=$3 consumer=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-loading.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "jar-loading: $*" >&2; exit 1; }
api=$dir/lumapij.jar sim=$dir/lumapij-simulation.jar

# The programs are compiled against the jars alone.
mkdir "$work/classes"
"$javac" --release 8 -nowarn -d "$work/classes" -cp "$api" "$consumer"
"$javac" --release 8 -nowarn -d "$work/classes" -cp "$api:$sim" "$here/SimulationProbe.java"

# run NAME CACHE CLASSPATH MAIN [JVM-OPTION...]: output in $work/NAME.log, exit status in $work/NAME.status
run() {
  name=$1 cache=$2 cp=$3 main=$4
  shift 4
  set +e
  env -u LD_LIBRARY_PATH LUMAPI_SIMULATION="${simulation_env:-on}" "$java" -Xcheck:jni -Dlumapij.cache.dir="$cache" "$@" \
    -cp "$work/classes:$cp" "$main" >"$work/$name.log" 2>&1
  echo $? >"$work/$name.status"
  set -e
}
show() { sed 's/^/  | /' "$work/$1.log" >&2; }
expect() {  # NAME STATUS PATTERN...: the exit status and lines matching each extended pattern
  name=$1 status=$2
  shift 2
  [ "$(cat "$work/$name.status")" = "$status" ] || { show "$name"; fail "$name: exit status $(cat "$work/$name.status"), not $status"; }
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$work/$name.log" || { show "$name"; fail "$name: no line matches: $pattern"; }
  done
  if grep -qE '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$work/$name.log"; then
    show "$name"
    fail "$name: -Xcheck:jni reported JNI misuse"
  fi
}
# one_copy CACHE FILE...: the cache holds one folder, with exactly these files
one_copy() {
  cache=$1
  shift
  folders=$(ls "$cache")
  [ "$(echo "$folders" | wc -w)" -eq 1 ] || fail "$cache holds $folders, not one folder"
  held=$(ls -A "$cache/$folders" | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$held" = "$want" ] || fail "the cache folder holds $held, not $want"
}
libs="libwin32emu.so liblumapi.so liblumapij.so"

# The API's jar alone: lumapij comes from the jar's copy, the program opens, hears and closes.
run alone "$work/cache-alone" "$api" example.Consumer
expect alone 0 "^loaded from $work/cache-alone/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
one_copy "$work/cache-alone" $libs

# Two JVMs started at once on an empty cache: both load, from the same single copy.
run twice-a "$work/cache-twice" "$api" example.Consumer &
first=$!
run twice-b "$work/cache-twice" "$api" example.Consumer &
second=$!
wait $first
wait $second
for name in twice-a twice-b; do
  expect $name 0 "^loaded from $work/cache-twice/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
done
one_copy "$work/cache-twice" $libs

# With the simulation's jar: lumapisim is put beside lumapij and Simulation switches the service on (the
# environment says off, which Simulation's choice overrides).
simulation_env=off run simulation "$work/cache-sim" "$api:$sim" SimulationProbe
expect simulation 0 "^loaded from $work/cache-sim/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
one_copy "$work/cache-sim" $libs liblumapisim.so

# A cache folder that cannot be made (a file is in its place): a temporary folder instead, said in the log.
echo >"$work/cache-file"
run unwritable "$work/cache-file" "$api" example.Consumer
expect unwritable 0 'WARNING: lumapij.s libraries go to .*: cannot write the cache folder' '^heard ' '^closed 0$'
grep -q "^loaded from $work/cache-file" "$work/unwritable.log" && fail "lumapij loaded from under a file"

# Nowhere to load from (the classes without the jar's libraries): every place with its reason, and what
# to do; Simulation reports that lumapij failed rather than a failure of its own.
nowhere="$dir/classes:$dir/simulation-classes"
run nowhere "$work/cache-none" "$nowhere" example.Consumer -Djava.library.path="$work"
expect nowhere 1 'UnsatisfiedLinkError: .*cannot load the native library lumapij\. Tried:' \
  '^  1\. the system property lumapij\.library: not set$' \
  "^  2\. java\.library\.path \\($work\\): no liblumapij\.so in any of its folders\$" \
  '^  3\. the jars. copy \(/com/Korvex/Airvane/API/native/linux-x86_64/liblumapij\.so\): no jar on the class path carries lumapij for linux-x86_64$' \
  '^What to do: put the lumapij jar .* on the class path, or add the folder .* to java\.library\.path, or name the file with -Dlumapij\.library=<file>\.$'
run nowhere-sim "$work/cache-none" "$nowhere" SimulationProbe -Djava.library.path="$work"
expect nowhere-sim 1 'UnsatisfiedLinkError: .*cannot load the native library lumapij\. Tried:'
grep -q lumapisim "$work/nowhere-sim.log" && { show nowhere-sim; fail "Simulation blamed lumapisim for lumapij's failure"; }

# A property naming a file that is not there: that file is the only place, and the message says so.
run named "$work/cache-named" "$api" example.Consumer -Dlumapij.library="$work/missing.so"
expect named 1 "^  1\. the system property lumapij\.library \\($work/missing\.so\\): no such file $work/missing\.so\$" \
  '^  2\. no other place: lumapij\.library chooses the file$'
[ ! -e "$work/cache-named" ] || fail "the jar's copy was extracted although lumapij.library names the file"

echo "jar-loading: the jars alone load, once for two JVMs, and every failure names its places"
